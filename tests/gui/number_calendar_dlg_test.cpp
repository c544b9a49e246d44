// The number and calendar dialogs of the ELS search window: the word each gives is the core's
// numeral or calendar text, the calendar shows the Hebrew date and the word before OK, refused
// input keeps the dialog open with the wrong field selected, and each dialog opens again with
// the values last accepted.

#include "gui/gematria/calendar_dlg.h"
#include "gui/gematria/number_dlg.h"

#include "gematria/gematria_methods.h"
#include "gematria/hebrew_calendar.h"
#include "gui/base/hebrew_text.h"
#include "gui/base/message_box.h"
#include "gui/support/gui_test_env.h"
#include "gui/widgets/tavlon_button.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

// Focusing first matches a user clicking into the field. Clearing makes the typed text replace
// what the dialog showed at open rather than add to it, so typing 2016 over the opening "1" leaves
// just 2016.
void Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, text);
}

// Runs `act` on the dialog once AskWord's modal loop has shown it.
template <typename Dialog>
std::optional<std::string> Ask(Dialog& dialog, std::function<void(Dialog&)> act) {
    // The zero-delay timer only fires once an event loop runs, and here that is AskWord's modal
    // loop, so `act` sees the dialog already open. If the dialog is not the active modal widget,
    // reject ends AskWord's loop so the test cannot hang. QFAIL then returns from this lambda
    // only, so `act` is skipped.
    QTimer::singleShot(0, [&dialog, act] {
        if (QApplication::activeModalWidget() != &dialog) {
            dialog.reject();
            QFAIL("the dialog did not open");
        }
        act(dialog);
    });
    // AskWord blocks until `act` closes the dialog. OK gives the word and Cancel gives an empty
    // optional, as the tests below expect.
    return dialog.AskWord();
}

// Wraps the expected bytes in the same optional type that AskWord returns, so QCOMPARE compares
// like with like.
std::optional<std::string> Word(const std::string& bytes) {
    return bytes;
}

} // namespace

class NumberCalendarDlgTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;
    // Collects each message text passed to the hook during one test, so a test can check that
    // exactly one message, or none, was given.
    QStringList messages;

private slots:
    // Runs before every test: the list starts empty and the hook points at this test's list.
    void init() {
        messages.clear();
        SetMessageHook([this](const QString& text) { messages << text; });
    }
    // Clears the hook so a later message does not land in a finished test's list.
    void cleanup() { SetMessageHook({}); }

    // One dialog object is asked four times, so each opening can be checked against the number
    // accepted before it.
    void aNumberGivesItsNumeralAndTheDialogKeepsIt() {
        NumberDlg dialog;
        QString shownAtOpen;
        // Each call makes a fresh action for one text. The action records what the field showed at
        // open before typing over it.
        auto typeAndOk = [&](const QString& text) {
            return [&, text](NumberDlg& d) {
                shownAtOpen = d.NumberField()->text();
                test::SaveToGallery(&d, "number");
                Type(d.NumberField(), text);
                QTest::mouseClick(d.OkButton(), Qt::LeftButton);
            };
        };
        QCOMPARE(Ask<NumberDlg>(dialog, typeAndOk("2016")), Word(HebrewNumeral(2016)));
        // The first opening shows 1, the default number.
        QCOMPARE(shownAtOpen, QString("1"));
        QCOMPARE(HebrewNumeral(2016), std::string("\xE1\xE8\xE6")); // bet tet zayin
        // 10000 is the top of the accepted range, so it must still give a word.
        QCOMPARE(Ask<NumberDlg>(dialog, typeAndOk("10000")), Word(HebrewNumeral(10000)));
        QCOMPARE(shownAtOpen, QString("2016"));

        // Cancel gives nothing, and what was typed before it is not kept.
        QVERIFY(!(Ask<NumberDlg>(dialog, [&](NumberDlg& d) {
                     Type(d.NumberField(), "15");
                     QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
                 })).has_value());
        // After the Cancel the field shows 10000, the last accepted number, not the 15 typed
        // before Cancel.
        QCOMPARE(Ask<NumberDlg>(dialog, typeAndOk("15")), Word(HebrewNumeral(15)));
        QCOMPARE(shownAtOpen, QString("10000"));
        // None of these accepted or cancelled inputs may produce a message.
        QVERIFY(messages.isEmpty());
    }

    // Rows outside 1..10000, including the minus sign, give the range message. Text that is not a
    // whole number, and empty text, give the plain integer message instead.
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
    // A refused OK leaves the dialog open, so the action must close it with Cancel itself, or
    // AskWord would never return.
    void aNumberOutsideOneToTenThousandKeepsTheDialogOpen() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        NumberDlg dialog;
        bool openAfterOk = false;
        const auto word = Ask<NumberDlg>(dialog, [&](NumberDlg& d) {
            Type(d.NumberField(), text);
            QTest::mouseClick(d.OkButton(), Qt::LeftButton);
            // Visibility is sampled between the refused OK and the Cancel.
            openAfterOk = d.isVisible();
            QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
        });
        QVERIFY(openAfterOk);
        QCOMPARE(messages, QStringList{message});
        QVERIFY(!word.has_value());
        // The number stays at the default 1, so a refused value is never stored for the next
        // opening.
        QCOMPARE(dialog.Number(), 1);
    }

    // Row 31 February must still give a non-zero serial day from the core. Row 7000 shows that the
    // year is not capped the way the number dialog caps its value at 10000.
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
    // The expected word comes from the same core functions the dialog is meant to use, so the test
    // checks that the dialog delegates to them rather than comparing against fixed strings.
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
            // These two buttons choose whether OK gives the date text or the weekday text.
            QTest::mouseClick(weekday ? d.WeekdayButton() : d.DateButton(), Qt::LeftButton);
            QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        });
        const SerialDay serial = GregorianToSerial(year, month, day);
        // A zero serial is treated as the core refusing the date. Checking it first keeps the
        // comparison below from passing on two failures.
        QVERIFY(serial != 0);
        const std::string expected =
            weekday ? WeekdayText(year, month, day) : HebrewDateText(SerialToHebrew(serial));
        // Guards against an empty word from the dialog matching an empty expected text.
        QVERIFY(!expected.empty());
        QCOMPARE(word, Word(expected));
        QVERIFY(messages.isEmpty());
    }

    // What the date is and the word OK will give show while the date is typed, from the core.
    void theDateAndItsWordShowBeforeOk() {
        CalendarDlg dialog;
        QString summary, word, weekdayWord;
        const auto given = Ask<CalendarDlg>(dialog, [&](CalendarDlg& d) {
            // Year, month, day from left to right, as in Year Verse.
            QVERIFY(d.YearField()->x() < d.MonthField()->x());
            QVERIFY(d.MonthField()->x() < d.DayField()->x());
            Type(d.YearField(), "2023");
            Type(d.MonthField(), "9");
            Type(d.DayField(), "16");
            // Both labels are read after typing and before OK, so they must already follow the
            // typed date.
            summary = d.SummaryLabel()->text();
            word = d.WordLabel()->text();
            test::SaveToGallery(&d, "calendar");
            // Switching to weekday changes the word label at once, without OK.
            QTest::mouseClick(d.WeekdayButton(), Qt::LeftButton);
            weekdayWord = d.WordLabel()->text();
            QTest::mouseClick(d.DateButton(), Qt::LeftButton);
            QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        });
        QCOMPARE(summary, QString::fromStdString(HebrewDateSummary(2023, 9, 16)));
        QCOMPARE(summary, QString("Saturday, 1 Tishri 5784"));
        const std::string date = HebrewDateText(SerialToHebrew(GregorianToSerial(2023, 9, 16)));
        // The labels show HebrewReadingText of the word, while AskWord returns the raw core bytes.
        QCOMPARE(word, HebrewReadingText(date));
        QCOMPARE(weekdayWord, HebrewReadingText(WeekdayText(2023, 9, 16)));
        QCOMPARE(given, Word(date));
    }

    void aBadDateKeepsTheDialogOpenOnTheWrongField_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("field"); // 0 year, 1 month, 2 day
        // Month 13 is refused on the month field, year 0 on the year field, and days 32 and 0 on
        // the day field. The last column indexes `fields` in the test below.
        QTest::newRow("month 13") << "2000"
                                  << "13"
                                  << "1" << 1;
        QTest::newRow("year 0") << "0"
                                << "1"
                                << "1" << 0;
        QTest::newRow("day 32") << "2000"
                                << "1"
                                << "32" << 2;
        QTest::newRow("day 0") << "2000"
                               << "1"
                               << "0" << 2;
    }
    void aBadDateKeepsTheDialogOpenOnTheWrongField() {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(int, field);
        CalendarDlg dialog;
        bool openAfterOk = false;
        QString summary, word, selected;
        QLineEdit* focused = nullptr;
        const auto given = Ask<CalendarDlg>(dialog, [&](CalendarDlg& d) {
            Type(d.YearField(), year);
            Type(d.MonthField(), month);
            Type(d.DayField(), day);
            // Both labels are read before OK: the summary already shows the bad-date message and
            // the word label is empty.
            summary = d.SummaryLabel()->text();
            word = d.WordLabel()->text();
            QTest::mouseClick(d.OkButton(), Qt::LeftButton);
            openAfterOk = d.isVisible();
            // focusWidget is read after the refused OK, to find which field the dialog sent the
            // user back to.
            focused = qobject_cast<QLineEdit*>(d.focusWidget());
            selected = focused ? focused->selectedText() : QString();
            QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
        });
        QVERIFY(openAfterOk);
        QCOMPARE(messages, QStringList{QString(kBadDateMessage)});
        QCOMPARE(summary, QString(kBadDateMessage));
        QVERIFY(word.isEmpty());
        QLineEdit* const fields[] = {dialog.YearField(), dialog.MonthField(), dialog.DayField()};
        QCOMPARE(focused, fields[field]);
        // The whole text of the wrong field is selected, so the user's next keystroke replaces it.
        QCOMPARE(selected, fields[field]->text());
        QVERIFY(!given.has_value());
        // Nothing refused is kept: the next opening shows the last date accepted.
        QCOMPARE(dialog.Year(), 0);
    }

    void theDialogReopensWithTheDateAndChoiceLastAccepted() {
        CalendarDlg dialog;
        QStringList shownAtOpen;
        bool weekdayAtOpen = false;
        QVERIFY(
            Ask<CalendarDlg>(dialog, [&](CalendarDlg& d) {
                // The first opening shows 0 in each of the three fields.
                shownAtOpen = {d.YearField()->text(), d.MonthField()->text(), d.DayField()->text()};
                Type(d.YearField(), "2024");
                Type(d.MonthField(), "3");
                Type(d.DayField(), "11");
                QTest::mouseClick(d.WeekdayButton(), Qt::LeftButton);
                QTest::mouseClick(d.OkButton(), Qt::LeftButton);
            }).has_value());
        QCOMPARE(shownAtOpen, (QStringList{"0", "0", "0"}));
        // Letters cannot be typed into the date's fields.
        const auto word = Ask<CalendarDlg>(dialog, [&](CalendarDlg& d) {
            shownAtOpen = {d.YearField()->text(), d.MonthField()->text(), d.DayField()->text()};
            weekdayAtOpen = d.WeekdayButton()->isChecked();
            // The "x" is sent without Type, so the field keeps "11". Because the letter is
            // refused, OK still gives the weekday of 11 March 2024.
            QTest::keyClicks(d.DayField(), "x");
            QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        });
        QCOMPARE(shownAtOpen, (QStringList{"2024", "3", "11"}));
        // The weekday choice made at the last OK is restored along with the date.
        QVERIFY(weekdayAtOpen);
        QCOMPARE(word, Word(WeekdayText(2024, 3, 11)));
        QVERIFY(messages.isEmpty());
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
