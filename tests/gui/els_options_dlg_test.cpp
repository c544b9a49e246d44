// The ELS Search Options and Search Range dialogs: what OK applies and Cancel leaves, the
// minimum-skip box, the per-word edits that outlive a cancelled options dialog, refused
// numbers, and the colour swatches.

#include "gui/els/els_options_dlg.h"
#include "gui/els/search_range_dlg.h"

#include "base/log_font.h"
#include "corpus/book_tables.h"
#include "gui/base/hebrew_text.h"
#include "gui/base/message_box.h"
#include "gui/support/gui_test_env.h"
#include "gui/widgets/colour_combo.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/tavlon_button.h"
#include "gui/widgets/word_list_box.h"
#include "support/temp_dir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

// Windows-1255 words in reading order.
const std::string kShalom = "\xF9\xEC\xE5\xED"; // shin lamed vav final-mem
// Added after kShalom wherever a test needs two words, as in the minimum-skip and Search Range
// tests.
const std::string kTorah = "\xFA\xE5\xF8\xE4";  // tav vav resh he

// Ranges shaped like the corpus's, for tests that do not read the corpus.
const std::vector<CorpusRange> kRanges = {{"All the Torah", 0, 999}, {"All the Tanach", 0, 4999},
                                          {"Genesis", 0, 199},       {"Exodus", 200, 399},
                                          {"Leviticus", 400, 599},   {"Numbers", 600, 799},
                                          {"Deuteronomy", 800, 999}};

// Replaces the field's text by key presses rather than setText, so the field handles it as typed
// input; clearing first makes each call set the whole value, so typing "20" over "50" leaves "20",
// not "5020".
void Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, text);
}

// Acts on the dialog that the next exec() opens, once its modal loop runs. The mouse events
// that open it run the event loop themselves, so the check waits for the dialog to appear.
template <typename Dialog> void WhenOpen(std::function<void(Dialog&)> act, int triesLeft = 200) {
    // Polls every 10 ms, and 200 tries allow about two seconds; if no matching dialog appears by
    // then, act is never run and the caller's check of its own flag fails.
    QTimer::singleShot(10, [act, triesLeft] {
        // activeModalWidget is the dialog whose exec() loop is running; qobject_cast gives null
        // for any other kind of modal widget, and polling then goes on.
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            act(*dialog);
        else if (triesLeft > 0)
            WhenOpen(act, triesLeft - 1);
    });
}

// Aims at the centre of the row's first cell, in viewport coordinates as visualRect returns them.
void DoubleClickRow(ReportList* list, int row) {
    // As the system delivers it: a click, then the double-click event.
    const QPoint point = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
}

// A pixel size rather than a point size, so the height does not change with the screen's dots per
// inch.
QFont WordFont() {
    QFont font(QString::fromLatin1(kHebrewFaceName));
    font.setPixelSize(16);
    return font;
}

} // namespace

// Each slot builds its own SearchOptions and WordListBox for the dialogs to write into, and
// compares them with a copy taken beforehand to tell what OK applied and what Cancel left.
class ElsOptionsDlgTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;
    // Texts of the message boxes raised during one test, filled by the hook set in init; tests
    // that expect no refusal check that it stays empty.
    QStringList messages;

private slots:
    // Runs before every test slot, so each test starts with an empty list and its own hook that
    // routes each message text into messages.
    void init() {
        messages.clear();
        SetMessageHook([this](const QString& text) { messages << text; });
    }
    // Replaces the hook with an empty function, so no later message writes through the captured
    // this.
    void cleanup() { SetMessageHook({}); }

    void okTakesTheChosenBookOfTheCorpusAndCancelChangesNothing() {
        // Reads the real index so the range box is checked against the corpus's own ranges, not
        // kRanges.
        const std::filesystem::path corpus = test::CorpusDir();
        if (corpus.empty())
            QSKIP("TAVLON_TEST_CORPUS is not set");
        BookTables tables;
        QVERIFY(tables.Load(corpus / "Tanach.idx"));
        const std::vector<CorpusRange>& ranges = tables.corpusRanges;
        // Seven ranges: the two whole-text entries, then the five books, as the item list below
        // expects.
        QVERIFY(ranges.size() == 7);

        SearchOptions options(ranges);
        WordListBox words;
        words.AddWord(kShalom);
        {
            ElsOptionsDlg dialog(options, words, ranges);
            dialog.show();
            QStringList items;
            for (int i = 0; i < dialog.RangeBox()->count(); ++i)
                items << dialog.RangeBox()->itemText(i);
            QCOMPARE(items, (QStringList{"All the Torah", "All the Tanach", "Genesis", "Exodus",
                                         "Leviticus", "Numbers", "Deuteronomy"}));
            // A fresh SearchOptions built from the ranges starts on the first entry.
            QCOMPARE(dialog.RangeBox()->currentIndex(), 0);
            QVERIFY(dialog.CyclicBox()->isHidden());

            dialog.RangeBox()->setFocus();
            // Three Down keys move from index 0 to index 3, Exodus, since Genesis is index 2.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(dialog.RangeBox(), Qt::Key_Down);
            QCOMPARE(dialog.RangeBox()->currentText(), QString("Exodus"));
            Type(dialog.WidthField(), "50");
            Type(dialog.HeightField(), "7"); // no lower bound here: the engine refuses it later
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        // OK copies the chosen row's bounds; Exodus starts after Genesis's last, which shows a
        // different book was taken.
        QCOMPARE(options.rangeIndex, 3);
        QCOMPARE(options.rangeStart, ranges[3].first);
        QCOMPARE(options.rangeEnd, ranges[3].last);
        QVERIFY(options.rangeStart > ranges[2].last);
        QCOMPARE(options.maxWidth, 50);
        QCOMPARE(options.maxHeight, 7);

        // A copy to compare against with == once the second dialog is cancelled.
        const SearchOptions before = options;
        {
            ElsOptionsDlg dialog(options, words, ranges);
            dialog.show();
            QCOMPARE(dialog.RangeBox()->currentText(), QString("Exodus"));
            // Range, width and both check boxes are all changed before Cancel, so any one of them
            // leaking into options would break the comparison.
            dialog.RangeBox()->setCurrentIndex(2);
            Type(dialog.WidthField(), "20");
            QTest::mouseClick(dialog.NegativeSkipsBox(), Qt::LeftButton);
            QTest::mouseClick(dialog.MinSkipBox(), Qt::LeftButton);
            QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        QVERIFY(options == before);
    }

    void theMinimumSkipBoxFollowsTheNumberOfWords() {
        SearchOptions options(kRanges);
        WordListBox words;
        words.AddWord(kShalom);
        // Each call builds a new dialog from the current options and words; assigning to dialog
        // destroys the previous one.
        auto open = [&] {
            auto dialog = std::make_unique<ElsOptionsDlg>(options, words, kRanges);
            dialog->show();
            return dialog;
        };

        // One word: the user's own choice, first checked, then as last left with one word.
        auto dialog = open();
        QVERIFY(dialog->MinSkipBox()->isChecked() && dialog->MinSkipBox()->isEnabled());
        // Clicking unchecks the box; OK then stores the choice as 0, and with one word the search
        // follows that choice.
        QTest::mouseClick(dialog->MinSkipBox(), Qt::LeftButton);
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        QCOMPARE(options.minSkipChoice, 0);
        QCOMPARE(options.MinSkipForSearch(1), 0);

        // Two words: always a minimum-skip search, the box checked and out of reach, and the
        // one-word choice is not overwritten by it.
        words.AddWord(kTorah);
        dialog = open();
        QVERIFY(dialog->MinSkipBox()->isChecked() && !dialog->MinSkipBox()->isEnabled());
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        QCOMPARE(options.minSkipChoice, 0);
        QCOMPARE(options.MinSkipForSearch(2), 1);

        // Back to one word, the box is enabled again and shows the stored choice, unchecked.
        words.RemoveAt(1);
        dialog = open();
        QVERIFY(!dialog->MinSkipBox()->isChecked() && dialog->MinSkipBox()->isEnabled());
        QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    }

    void anImportedTextOffersOnlyItsEntireRange() {
        SearchOptions options;
        // Set as for an imported text: the range box then holds only the entire-range item.
        options.entireRangeOnly = 1;
        options.rangeIndex = 4; // left from elsewhere: must not pick a row of the ranges
        WordListBox words;
        words.AddWord(kShalom);
        ElsOptionsDlg dialog(options, words, kRanges);
        dialog.show();
        QCOMPARE(dialog.RangeBox()->count(), 1);
        QCOMPARE(dialog.RangeBox()->currentText(), QString(kEntireRangeItem));
        QVERIFY(!dialog.RangeBox()->isEnabled());
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        // OK writes index 0 and zero bounds, not the stale index 4 or any row of kRanges.
        QCOMPARE(options.rangeIndex, 0);
        QCOMPARE(options.rangeStart, 0u);
        QCOMPARE(options.rangeEnd, 0u);
    }

    // reverseForDisplay picks the form of the row's text: reading order when set, drawing order
    // when clear.
    void theWordRowsShowTheWordsAsTheTextReads_data() {
        QTest::addColumn<int>("reverseForDisplay");
        QTest::addColumn<QString>("shown");
        QTest::newRow("right to left") << 1 << HebrewReadingText(kShalom);
        QTest::newRow("left to right") << 0 << HebrewDrawingText(kShalom);
    }
    void theWordRowsShowTheWordsAsTheTextReads() {
        QFETCH(int, reverseForDisplay);
        QFETCH(QString, shown);
        SearchOptions options(kRanges);
        options.reverseForDisplay = reverseForDisplay;
        WordListBox words;
        // First skip 3, last skip 400, colour 0x00FF00; colours are held as 0xBBGGRR (see ToQColor
        // below), so this one is green and shows as #00ff00.
        words.AddWord(SearchWord{3, 400, kShalom, 0x00FF00});
        ElsOptionsDlg dialog(options, words, kRanges);
        // The dialog is never shown: its rows are filled when it is constructed.
        ReportList* rows = dialog.WordRows();
        QStringList titles;
        for (int c = 0; c < rows->model()->columnCount(); ++c)
            titles << rows->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"Word", "First Skip", "Last Skip", "Colour"}));
        QCOMPARE(rows->RowCount(), 1);
        QCOMPARE(rows->Cell(0, 0), shown);
        QCOMPARE(rows->Cell(0, 1), QString("3"));
        QCOMPARE(rows->Cell(0, 2), QString("400"));
        QCOMPARE(rows->Cell(0, 3), QString("#00ff00")); // drawn as a square of the colour
    }

    void searchRangeEditsStayWhenTheOptionsAreCancelled() {
        SearchOptions options(kRanges);
        WordListBox words;
        // The list's Hebrew font; the Search Range dialog's word field is checked below against
        // its own kWordPixelHeight instead.
        words.SetHebrewFont(WordFont());
        words.AddWord(kShalom);
        words.AddWord(kTorah);
        const SearchOptions before = options;

        ElsOptionsDlg dialog(options, words, kRanges);
        dialog.show();
        dialog.activateWindow();
        // Waits until the window is active so the double clicks below reach its list.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        test::SaveToGallery(&dialog, "els-options");

        // A cancelled Search Range dialog changes nothing, whatever was typed.
        bool cancelled = false;
        // Armed before the double click, because the double click enters exec() and returns only
        // after the dialog closes.
        WhenOpen<SearchRangeDlg>([&](SearchRangeDlg& range) {
            Type(range.FirstSkipField(), "77");
            QTest::mouseClick(range.CancelButton(), Qt::LeftButton);
            cancelled = true;
        });
        // Row 1 is the second word; its modal dialog has been cancelled by the act above by the
        // time this call returns.
        DoubleClickRow(dialog.WordRows(), 1);
        QVERIFY(cancelled);
        // The second word took the second colour of the turn.
        QCOMPARE(words.WordAt(1), (SearchWord{1, 20000, kTorah, 0xFF0000}));

        QString shownInRange;
        int pixelHeight = 0;
        bool colourHadFocus = false;
        WhenOpen<SearchRangeDlg>([&](SearchRangeDlg& range) {
            shownInRange = range.WordField()->text();
            // The focus widget, not hasFocus(): the dialog may not be the active window yet when a
            // loaded machine runs this.
            colourHadFocus = range.focusWidget() == range.ColourBox();
            pixelHeight = range.WordField()->font().pixelSize();
            test::SaveToGallery(&range, "els-range");
            Type(range.FirstSkipField(), "5");
            Type(range.LastSkipField(), "3"); // first above last is allowed
            range.ColourBox()->setFocus();
            // Three Down keys from index 0, which holds the word's own colour, reach index 3,
            // 0x00FFFF.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(range.ColourBox(), Qt::Key_Down);
            QTest::mouseClick(range.OkButton(), Qt::LeftButton);
        });
        DoubleClickRow(dialog.WordRows(), 1);
        QCOMPARE(shownInRange, HebrewReadingText(kTorah));
        QCOMPARE(pixelHeight, SearchRangeDlg::kWordPixelHeight);
        QVERIFY(colourHadFocus);
        const SearchWord edited{5, 3, kTorah, 0x00FFFF}; // the third standard colour
        QCOMPARE(words.WordAt(1), edited);
        QCOMPARE(dialog.WordRows()->Cell(1, 1), QString("5"));
        QCOMPARE(dialog.WordRows()->Cell(1, 2), QString("3"));
        // 0x00FFFF read as 0xBBGGRR is blue 00, green FF, red FF: yellow, hence #ffff00.
        QCOMPARE(dialog.WordRows()->Cell(1, 3), QString("#ffff00"));

        // Cancelling the options dialog does not undo the range edit, which went straight into the
        // word list.
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
        QCOMPARE(words.WordAt(1), edited);
        // The first word keeps the first colour of the turn, 255, which is red in 0xBBGGRR.
        QCOMPARE(words.WordAt(0), (SearchWord{1, 20000, kShalom, 255}));
        QVERIFY(options == before);
        // No refusal or other message was raised along the way.
        QVERIFY(messages.isEmpty());
    }

    void badNumbersKeepTheDialogOpen_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Width and height refuse with the integer message, the two skips with the
        // positive-integer one.
        const QString integer = "Please enter an integer.";
        const QString positive = "Please enter a positive integer.";
        QTest::newRow("width not a number") << "width"
                                            << "abc" << integer;
        QTest::newRow("height empty") << "height"
                                      << "" << integer;
        QTest::newRow("width with a tail") << "width"
                                           << "12x" << integer;
        QTest::newRow("width beyond an int") << "width"
                                             << "99999999999" << integer;
        QTest::newRow("first skip negative") << "first"
                                             << "-1" << positive;
        QTest::newRow("last skip not a number") << "last"
                                                << "ten" << positive;
        QTest::newRow("first skip empty") << "first"
                                          << "" << positive;
        // 4294967296 is 2^32, one past the largest 32-bit unsigned value.
        QTest::newRow("last skip beyond an int") << "last"
                                                 << "4294967296" << positive;
    }
    void badNumbersKeepTheDialogOpen() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        SearchOptions options(kRanges);
        const SearchOptions before = options;
        WordListBox words;
        words.AddWord(kShalom);
        const SearchWord word = words.WordAt(0);

        // Owns whichever dialog the row needs, until the test ends; edit and ok point into it.
        std::unique_ptr<QDialog> dialog;
        QLineEdit* edit = nullptr;
        QPushButton* ok = nullptr;
        if (field == "width" || field == "height") {
            auto* options_dlg = new ElsOptionsDlg(options, words, kRanges);
            edit = field == "width" ? options_dlg->WidthField() : options_dlg->HeightField();
            ok = options_dlg->OkButton();
            dialog.reset(options_dlg);
        } else {
            // Built directly from a copy of the word rather than opened from the options dialog.
            auto* range = new SearchRangeDlg(word, HebrewReadingText(kShalom), WordFont());
            edit = field == "first" ? range->FirstSkipField() : range->LastSkipField();
            ok = range->OkButton();
            dialog.reset(range);
        }
        dialog->show();
        Type(edit, text);
        QTest::mouseClick(ok, Qt::LeftButton);
        // Exactly one message, the expected one.
        QCOMPARE(messages, QStringList{message});
        // The dialog stays open, and its result stays Rejected because it was never accepted.
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(options == before);
        // A refused Search Range dialog also leaves its word as it was given.
        if (auto* range = qobject_cast<SearchRangeDlg*>(dialog.get()))
            QCOMPARE(range->Word(), word);
    }

    void theColourComboListsTheWordsColourThenTheStandardOnesAsSwatches() {
        const std::uint32_t current = 0x123456; // blue 0x12, green 0x34, red 0x56
        ColourCombo combo;
        combo.SetCurrentColour(current);
        // One item for the current colour, then 14 standard ones.
        QCOMPARE(combo.count(), 15);
        QCOMPARE(combo.currentIndex(), 0);

        // Item order and how each item is drawn: its colour inside a black frame two pixels in.
        const std::vector<std::uint32_t> expected = {
            current,  0x00FF00, 0x008080, 0x00FFFF, 0x000080, 0xFF0000, 0x808000, 0xFF00FF,
            0x008000, 0xFFFF00, 0x800000, 0x0000FF, 0x808080, 0x000000, 0x800080};
        for (int i = 0; i < combo.count(); ++i) {
            QCOMPARE(combo.ColourAt(i), expected[static_cast<size_t>(i)]);
            // On a 40x18 white image, a frame two pixels in runs from x 2 to 37 and y 2 to 15, the
            // fill covers x 3 to 36 and y 3 to 14, and pixel (1,1) stays white.
            QImage image(40, 18, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                ColourCombo::DrawSwatch(painter, image.rect(), combo.ColourAt(i), false);
            }
            // The expected fill goes through the same conversion the combo uses; the conversion
            // itself is checked once, after the loop.
            const QRgb colour = ColourCombo::ToQColor(expected[static_cast<size_t>(i)]).rgb();
            QCOMPARE(image.pixel(1, 1), qRgb(255, 255, 255)); // the inset
            QCOMPARE(image.pixel(38, 16), qRgb(255, 255, 255));
            QCOMPARE(image.pixel(2, 2), qRgb(0, 0, 0)); // the frame's corners
            QCOMPARE(image.pixel(37, 15), qRgb(0, 0, 0));
            QCOMPARE(image.pixel(20, 2), qRgb(0, 0, 0));
            QCOMPARE(image.pixel(3, 3), colour); // the fill
            QCOMPARE(image.pixel(20, 9), colour);
            QCOMPARE(image.pixel(36, 14), colour);
        }
        // 0x123456 gives red 0x56, green 0x34, blue 0x12: the low byte is red.
        QCOMPARE(ColourCombo::ToQColor(current), QColor(0x56, 0x34, 0x12));

        // The closed combo shows the chosen swatch.
        combo.resize(120, 26);
        combo.setCurrentIndex(5); // 0xFF0000: blue
        const QImage shown = combo.grab().toImage();
        // A point a third of the way across and half way down the 120x26 combo falls inside the
        // drawn swatch.
        QCOMPARE(shown.pixel(shown.width() / 3, shown.height() / 2), qRgb(0, 0, 255));
        combo.show();
        // Opens the list only to save its picture, and closes it again so no popup outlives the
        // test.
        combo.showPopup();
        test::SaveToGallery(combo.view()->window(), "colour-combo");
        combo.hidePopup();
    }
};

// Creates the QApplication and runs every private slot in order, with init and cleanup around
// each.
QTEST_MAIN(ElsOptionsDlgTest)
#include "els_options_dlg_test.moc"
