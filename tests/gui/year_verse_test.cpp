// Year Verse on the real text: the verse of a date's Hebrew year opened and marked, a date before
// the Hebrew epoch at the first verse, and the dates that open nothing with what they say; the
// dialog's fields and its integer check.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"

#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/tavlon_app.h"
#include "gui/book/book_viewer.h"
#include "gui/gematria/year_verse_dlg.h"
#include "gui/widgets/tavlon_button.h"

#include <QDate>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

#include <memory>

using namespace tavlon;
using namespace tavlon::gui;

class YearVerseTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;
    std::unique_ptr<test::AppFixture> fixture;
    std::unique_ptr<CTavlonApp> app;

    int WindowCount() const { return int(app->MainFrame()->Workspace()->subWindowList().size()); }

private slots:
    void init() {
        env.ResetSettings();
        fixture = std::make_unique<test::AppFixture>();
        if (!fixture->HasCorpus())
            QSKIP("no corpus");
        app = fixture->Start();
        QVERIFY(app);
        app->MainFrame()->show();
    }
    void cleanup() {
        if (app)
            for (QMdiSubWindow* window : app->MainFrame()->Workspace()->subWindowList())
                delete window;
        app.reset();
        fixture.reset();
    }

    void aDateOpensTheVerseOfItsHebrewYearMarked_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("verse");
        QTest::newRow("1 January 2023, year 5783") << 2023 << 1 << 1 << 5783;
        QTest::newRow("2 October 1997, 1 Tishri 5758") << 1997 << 10 << 2 << 5758;
        QTest::newRow("before the Hebrew epoch") << -4000 << 1 << 1 << 0;
    }
    void aDateOpensTheVerseOfItsHebrewYearMarked() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, verse);
        CConcordance* view =
            YearVerseDlg::FindVerse(app->Context(), year, month, day, app->MainFrame());
        QVERIFY(view);
        QCOMPARE(view->Model().TopVerse(), verse);
        QCOMPARE(view->Model().MarkedVerse(), verse);
        QCOMPARE(fixture->messages, QStringList());
    }

    void aDateThatNamesNoVerseOpensNothing_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("message");
        QTest::newRow("month 13") << 2023 << 13 << 1 << "Bad date value";
        QTest::newRow("year 0") << 0 << 1 << 1 << "Bad date value";
        QTest::newRow("before 25 November 4714 BCE") << -4714 << 11 << 24 << "Bad date value";
        QTest::newRow("past the last verse") << 30000 << 1 << 1 << "no such verse";
    }
    void aDateThatNamesNoVerseOpensNothing() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, message);
        QCOMPARE(YearVerseDlg::FindVerse(app->Context(), year, month, day, app->MainFrame()),
                 nullptr);
        QCOMPARE(WindowCount(), 0);
        QCOMPARE(fixture->messages, QStringList{message});
    }

    void theDialogStartsAtTodayAndTakesOnlyIntegers() {
        YearVerseDlg dialog(app->MainFrame());
        const QDate today = QDate::currentDate();
        QCOMPARE(dialog.YearField()->text(), QString::number(today.year()));
        QCOMPARE(dialog.MonthField()->text(), QString::number(today.month()));
        QCOMPARE(dialog.DayField()->text(), QString::number(today.day()));
        dialog.show();

        dialog.MonthField()->setText("");
        QTest::mouseClick(dialog.FindButton(), Qt::LeftButton);
        QCOMPARE(fixture->messages, QStringList{"Please enter an integer."});
        QVERIFY(dialog.isVisible());

        dialog.YearField()->setText("-586");
        dialog.MonthField()->setText("7");
        dialog.DayField()->setText("31");
        QTest::mouseClick(dialog.FindButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Year(), -586);
        QCOMPARE(dialog.Month(), 7);
        QCOMPARE(dialog.Day(), 31);
    }
};

QTEST_MAIN(YearVerseTest)
#include "year_verse_test.moc"
