// The number and calendar dialogs of the ELS search window: the word each gives is the core's
// numeral or calendar text, refused input keeps the dialog open or gives "Bad date value", and
// each dialog opens again with the values last accepted.

#include "gui/gematria/calendar_dlg.h"
#include "gui/gematria/number_dlg.h"

#include "gematria/gematria_methods.h"
#include "gematria/hebrew_calendar.h"
#include "gui/base/message_box.h"
#include "gui/support/gui_test_env.h"
#include "gui/widgets/tavlon_button.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

void Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, text);
}

// Runs `act` on the dialog once AskWord's modal loop has shown it.
template <typename Dialog>
std::optional<std::string> Ask(Dialog& dialog, std::function<void(Dialog&)> act) {
    QTimer::singleShot(0, [&dialog, act] {
        if (QApplication::activeModalWidget() != &dialog) {
            dialog.reject();
            QFAIL("the dialog did not open");
        }
        act(dialog);
    });
    return dialog.AskWord();
}

std::optional<std::string> Word(const std::string& bytes) {
    return bytes;
}

} // namespace

class NumberCalendarDlgTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;
    QStringList messages;

private slots:
    void init() {
        messages.clear();
        SetMessageHook([this](const QString& text) { messages << text; });
    }
    void cleanup() { SetMessageHook({}); }

    void aNumberGivesItsNumeralAndTheDialogKeepsIt() {
        NumberDlg dialog;
        QString shownAtOpen;
        auto typeAndOk = [&](const QString& text) {
            return [&, text](NumberDlg& d) {
                shownAtOpen = d.NumberField()->text();
                test::SaveToGallery(&d, "number");
                Type(d.NumberField(), text);
                QTest::mouseClick(d.OkButton(), Qt::LeftButton);
            };
        };
        QCOMPARE(Ask<NumberDlg>(dialog, typeAndOk("2016")), Word(HebrewNumeral(2016)));
        QCOMPARE(shownAtOpen, QString("1"));
        QCOMPARE(HebrewNumeral(2016), std::string("\xE1\xE8\xE6")); // bet tet zayin
        QCOMPARE(Ask<NumberDlg>(dialog, typeAndOk("10000")), Word(HebrewNumeral(10000)));
        QCOMPARE(shownAtOpen, QString("2016"));

        // Cancel gives nothing, and what was typed before it is not kept.
        QVERIFY(!(Ask<NumberDlg>(dialog, [&](NumberDlg& d) {
                     Type(d.NumberField(), "15");
                     QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
                 })).has_value());
        QCOMPARE(Ask<NumberDlg>(dialog, typeAndOk("15")), Word(HebrewNumeral(15)));
        QCOMPARE(shownAtOpen, QString("10000"));
        QVERIFY(messages.isEmpty());
    }

    void aNumberOutsideOneToTenThousandKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString range = "Please enter an integer between 1 and 10000.";
        QTest::newRow("zero") << "0" << range;
        QTest::newRow("above") << "10001" << range;
        QTest::newRow("negative") << "-5" << range;
        QTest::newRow("not a number") << "ten"
                                      << "Please enter an integer.";
        QTest::newRow("empty") << ""
                               << "Please enter an integer.";
    }
    void aNumberOutsideOneToTenThousandKeepsTheDialogOpen() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        NumberDlg dialog;
        bool openAfterOk = false;
        const auto word = Ask<NumberDlg>(dialog, [&](NumberDlg& d) {
            Type(d.NumberField(), text);
            QTest::mouseClick(d.OkButton(), Qt::LeftButton);
            openAfterOk = d.isVisible();
            QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
        });
        QVERIFY(openAfterOk);
        QCOMPARE(messages, QStringList{message});
        QVERIFY(!word.has_value());
        QCOMPARE(dialog.Number(), 1);
    }

    void aDateGivesTheCoresHebrewDateOrWeekday_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("weekday");
        QTest::newRow("new year 5784") << 16 << 9 << 2023 << false;
        QTest::newRow("its weekday") << 16 << 9 << 2023 << true;
        QTest::newRow("Adar II") << 11 << 3 << 2024 << false;
        QTest::newRow("31 February") << 31 << 2 << 2023 << false;
        QTest::newRow("a year past 10000") << 1 << 1 << 7000 << false;
    }
    void aDateGivesTheCoresHebrewDateOrWeekday() {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(bool, weekday);
        CalendarDlg dialog;
        const auto word = Ask<CalendarDlg>(dialog, [&](CalendarDlg& d) {
            Type(d.DayField(), QString::number(day));
            Type(d.MonthField(), QString::number(month));
            Type(d.YearField(), QString::number(year));
            QTest::mouseClick(weekday ? d.WeekdayButton() : d.DateButton(), Qt::LeftButton);
            QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        });
        const SerialDay serial = GregorianToSerial(year, month, day);
        QVERIFY(serial != 0);
        const std::string expected =
            weekday ? WeekdayText(year, month, day) : HebrewDateText(SerialToHebrew(serial));
        QVERIFY(!expected.empty());
        QCOMPARE(word, Word(expected));
        QVERIFY(messages.isEmpty());
    }

    void aBadDateSaysSoAndTheDialogKeepsWhatWasEntered() {
        CalendarDlg dialog;
        QStringList shownAtOpen;
        bool dateChosenAtOpen = false;
        auto enter = [&](const QString& d, const QString& m, const QString& y, bool weekday) {
            return [&, d, m, y, weekday](CalendarDlg& dlg) {
                shownAtOpen = {dlg.DayField()->text(), dlg.MonthField()->text(),
                               dlg.YearField()->text()};
                dateChosenAtOpen = dlg.DateButton()->isChecked();
                Type(dlg.DayField(), d);
                Type(dlg.MonthField(), m);
                Type(dlg.YearField(), y);
                QTest::mouseClick(weekday ? dlg.WeekdayButton() : dlg.DateButton(), Qt::LeftButton);
                test::SaveToGallery(&dlg, "calendar");
                QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
            };
        };
        // The first opening: zeros and "Convert Date".
        QVERIFY(!(Ask<CalendarDlg>(dialog, enter("1", "13", "2000", true))).has_value());
        QCOMPARE(shownAtOpen, (QStringList{"0", "0", "0"}));
        QVERIFY(dateChosenAtOpen);
        QCOMPARE(messages, QStringList{QString(kBadDateMessage)});

        // Reopened with the refused date and the weekday choice; year 0 is no date either.
        QVERIFY(!(Ask<CalendarDlg>(dialog, enter("1", "1", "0", true))).has_value());
        QCOMPARE(shownAtOpen, (QStringList{"1", "13", "2000"}));
        QVERIFY(!dateChosenAtOpen);
        QCOMPARE(messages.size(), 2);

        // Letters cannot be typed into the date's fields.
        QCOMPARE(Ask<CalendarDlg>(dialog, enter("1x", "1", "2000", false)),
                 Word(HebrewDateText(SerialToHebrew(GregorianToSerial(2000, 1, 1)))));
        QCOMPARE(messages.size(), 2);
    }

    void anEmptyDateFieldKeepsTheDialogOpen() {
        CalendarDlg dialog;
        bool openAfterOk = false;
        const auto word = Ask<CalendarDlg>(dialog, [&](CalendarDlg& d) {
            Type(d.MonthField(), "");
            QTest::mouseClick(d.OkButton(), Qt::LeftButton);
            openAfterOk = d.isVisible();
            QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
        });
        QVERIFY(openAfterOk);
        QCOMPARE(messages, QStringList{"Please enter an integer."});
        QVERIFY(!word.has_value());
    }
};

QTEST_MAIN(NumberCalendarDlgTest)
#include "number_calendar_dlg_test.moc"
