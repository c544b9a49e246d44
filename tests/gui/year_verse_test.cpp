// Year Verse on the real text: the verse of a date's Hebrew year opened and marked, a date before
// the Hebrew epoch at the first verse, and the dates that open nothing with what they say; the
// dialog's fields, its integer check, the Hebrew date it shows and the refused dates it keeps.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"

#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/tavlon_app.h"
#include "gui/book/book_viewer.h"
#include "gui/gematria/year_verse_dlg.h"
#include "gui/widgets/tavlon_button.h"

#include "corpus/book_tables.h"
#include "files/program_files.h"
#include "gematria/year_verse.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

#include <memory>

using namespace tavlon;
using namespace tavlon::gui;

class YearVerseTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;
    // The fixture and the app are built afresh by init and destroyed by cleanup around each test
    // function.
    std::unique_ptr<test::AppFixture> fixture;
    std::unique_ptr<CTavlonApp> app;

    // Counts the MDI subwindows in the main frame's workspace, so a test can show that a refused
    // date opened nothing.
    int WindowCount() const { return int(app->MainFrame()->Workspace()->subWindowList().size()); }

private slots:
    // Settings are reset before the fixture is made, so no test sees what an earlier one saved.
    // Without the corpus the test is skipped. Otherwise the app is started and its main frame
    // shown.
    void init() {
        env.ResetSettings();
        fixture = std::make_unique<test::AppFixture>();
        if (!fixture->HasCorpus())
            QSKIP("no corpus");
        app = fixture->Start();
        QVERIFY(app);
        app->MainFrame()->show();
    }
    // Each subwindow is deleted while the app still exists. Then the app and the fixture go, in
    // the reverse order of init.
    void cleanup() {
        if (app)
            for (QMdiSubWindow* window : app->MainFrame()->Workspace()->subWindowList())
                delete window;
        app.reset();
        fixture.reset();
    }

    // The verse number is the Hebrew year of the date. 1 January 2023 falls in 5783, and 2 October
    // 1997 is 1 Tishri, the first day of 5758. A date before the epoch expects verse 0, the first
    // verse.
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
        // The opened view must both scroll to the verse and mark it, and no message may be shown.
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
        // Impossible dates expect "Bad date value". The past-the-end row builds its expected text
        // with the same YearToVerse and NoSuchVerseMessage the program uses.
        QTest::newRow("month 13") << 2023 << 13 << 1 << "Bad date value";
        QTest::newRow("year 0") << 0 << 1 << 1 << "Bad date value";
        // -4714 11 24 is one day before the 25 November 4714 BCE limit that the row's name gives.
        QTest::newRow("before 25 November 4714 BCE") << -4714 << 11 << 24 << "Bad date value";
        QTest::newRow("past the last verse")
            << 30000 << 1 << 1
            << QString::fromStdString(NoSuchVerseMessage(YearToVerse(30000, 1, 1, 0)));
    }
    void aDateThatNamesNoVerseOpensNothing() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, message);
        QCOMPARE(YearVerseDlg::FindVerse(app->Context(), year, month, day, app->MainFrame()),
                 nullptr);
        // A refused date opens no window and shows exactly one message.
        QCOMPARE(WindowCount(), 0);
        QCOMPARE(fixture->messages, QStringList{message});
    }

    // The fields start at today's date. An empty month is refused with the integer message and the
    // dialog stays open. The check is only for integers, so 31 July of year -586 is accepted and
    // read back as typed.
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

    // The note names the Hebrew date and verse as the date is typed; a refused date, or a year
    // without its verse, keeps the dialog open with the field to retype selected.
    void theDialogShowsTheHebrewYearAndKeepsARefusedDate_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        // The field index is the field that must get the focus back after a refusal.
        QTest::addColumn<int>("field"); // 0 year, 1 month, 2 day; -1 accepted
        QTest::newRow("1 January 2023") << "2023"
                                        << "1"
                                        << "1" << -1;
        QTest::newRow("month 13") << "2023"
                                  << "13"
                                  << "1" << 1;
        QTest::newRow("day 32") << "2023"
                                << "1"
                                << "32" << 2;
        QTest::newRow("year 0") << "0"
                                << "1"
                                << "1" << 0;
        QTest::newRow("past the last verse") << "30000"
                                             << "1"
                                             << "1" << 0;
    }
    void theDialogShowsTheHebrewYearAndKeepsARefusedDate() {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(int, field);
        // The entry at kBookCount, one past the last book, gives the dialog the verse bound behind
        // "past the last verse".
        const std::uint32_t verses = app->files->Tables().bookFirstVerse[kBookCount];
        YearVerseDlg dialog(app->MainFrame(), verses);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Year, month and day fields must be laid out left to right in that order.
        QVERIFY(dialog.YearField()->x() < dialog.MonthField()->x());
        QVERIFY(dialog.MonthField()->x() < dialog.DayField()->x());
        QLineEdit* const fields[] = {dialog.YearField(), dialog.MonthField(), dialog.DayField()};
        const QString typed[] = {year, month, day};
        // Each field's starting value is selected and then typed over, so the field holds exactly
        // the row's text.
        for (int i = 0; i < 3; ++i) {
            fields[i]->setFocus();
            fields[i]->selectAll();
            QTest::keyClicks(fields[i], typed[i]);
        }
        // The expected note comes from YearToVerse with the same verse count, so the note check
        // holds for every row. The accepted row is also checked against literal text: 1 January
        // 2023 is 8 Tevet 5783.
        const YearVerse answer = YearToVerse(year.toInt(), month.toInt(), day.toInt(), verses);
        QCOMPARE(dialog.NoteLabel()->text(), QString::fromStdString(YearVerseNote(answer)));
        if (field < 0)
            QCOMPARE(dialog.NoteLabel()->text(), QString("8 Tevet 5783: verse 5783."));
        QTest::mouseClick(dialog.FindButton(), Qt::LeftButton);
        if (field < 0) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(fixture->messages, QStringList());
            return;
        }
        QVERIFY(dialog.isVisible());
        QCOMPARE(fixture->messages.size(), 1);
        // A kBadDate outcome must show kBadDateMessage. Any other refusal must show the
        // no-such-verse message for that answer.
        QCOMPARE(fixture->messages.front(),
                 answer.outcome == YearVerse::kBadDate
                     ? QString(kBadDateMessage)
                     : QString::fromStdString(NoSuchVerseMessage(answer)));
        // The refused field gets the focus with its whole text selected, so the next typing
        // replaces it.
        QCOMPARE(QApplication::focusWidget(), fields[field]);
        QCOMPARE(fields[field]->selectedText(), typed[field]);
    }
};

QTEST_MAIN(YearVerseTest)
#include "year_verse_test.moc"
