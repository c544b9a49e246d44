// The book viewer on the real text: both panes of Genesis 1 with their directions, the place a
// letter opens at, the verse rules of the two panes on the same rows, highlighted words, and
// scrolling with the keys, the bar and the wheel by what is on screen; going to typed places,
// books and chapters and back again; copying chosen verses; zoom, the pane keys and printing;
// a click in the code matrix opens the viewer at the clicked letter with its verse marked.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"

#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/tavlon_app.h"
#include "gui/book/book_nav_bar.h"
#include "gui/book/book_pane_painter.h"
#include "gui/book/book_viewer.h"
#include "gui/book/eng_scroll_view.h"
#include "gui/book/heb_scroll_view.h"
#include "gui/book/open_book.h"
#include "gui/book/select_book_dlg.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/commands.h"
#include "gui/frame/tavlon_doc.h"
#include "gui/matrix/display_view_els.h"
#include "gui/matrix/open_matrix.h"
#include "gui/widgets/tavlon_button.h"

#include "book/book_scroll.h"
#include "corpus/book_tables.h"
#include "corpus/text_index.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

// Ink is anything with a grey level below 100 of 255, so light anti-aliased edges do not count.
bool Dark(QRgb c) {
    return qGray(c) < 100;
}

// Converting to RGB32 makes pixel() return the same packed value whatever format the grab came in.
QImage Picture(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The rows a verse rule crosses: almost every pixel dark.
std::set<int> RuleRows(const QImage& image) {
    std::set<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += Dark(image.pixel(x, y)) ? 1 : 0;
        // A row counts only when more than nine tenths of it is dark, e.g. more than 360 of 400
        // pixels, so a rule crossing the pane counts and a line of text does not.
        if (dark > image.width() * 9 / 10)
            rows.insert(y);
    }
    return rows;
}

// The leftmost and rightmost dark columns between rows top and bottom.
std::pair<int, int> InkColumns(const QImage& image, int top, int bottom) {
    // With no ink in the band the result stays {width, -1}, so a right column above 0 means
    // something was drawn.
    int left = image.width(), right = -1;
    // Bottom is exclusive and the band is clipped to the picture's height.
    for (int y = top; y < bottom && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Dark(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// The 1-based number of a book by its English name.
int BookNumber(const char* name) {
    // An unknown name gives 0, so a caller that subtracts 1 for a zero-based index gets -1.
    for (int i = 0; i < kBookCount; ++i)
        if (std::string(EnglishBookNames[i]) == name)
            return i + 1;
    return 0;
}

int CountColour(const QImage& image, QColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour.rgb() & 0xFFFFFF) ? 1 : 0;
    return count;
}

} // namespace

// Each slot gets a freshly started app from init and loses it in cleanup, so no window or setting
// carries over between slots; hebrewIndex is reopened on the app's index for each slot.
class BookViewerTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;
    std::unique_ptr<test::AppFixture> fixture;
    std::unique_ptr<CTavlonApp> app;
    // The test's own view of the verse index, used to turn books, chapters, verses and letter
    // offsets into the verse numbers the viewer is expected to show.
    VerseIndex hebrewIndex;

    // Null is passed through so the caller's QVERIFY reports it; otherwise the MDI frame is set to
    // 900 by 600 and events are processed, so the panes are laid out before anything is measured.
    CConcordance* Shown(CConcordance* view) {
        if (!view)
            return nullptr;
        auto* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget());
        frame->resize(900, 600);
        QCoreApplication::processEvents();
        return view;
    }

    // Both helpers take a zero-based book index (0 is Genesis), unlike BookNumber and FindVerse,
    // which count books from 1.
    int FirstVerseOf(int book) const { return int(app->files->Tables().bookFirstVerse[book]); }
    int VerseCountOf(int book) const { return int(app->files->Tables().bookVerseCounts[book]); }

private slots:
    // Settings are reset before the app starts so stored zoom or window state from an earlier run
    // cannot change what is measured; a machine without the corpus skips the slot.
    void init() {
        env.ResetSettings();
        fixture = std::make_unique<test::AppFixture>();
        if (!fixture->HasCorpus())
            QSKIP("no corpus");
        app = fixture->Start();
        QVERIFY(app);
        app->MainFrame()->resize(1200, 900);
        app->MainFrame()->show();
        QVERIFY(hebrewIndex.Open(app->files->TanachIdx()));
    }
    // Subwindows are deleted while the app still exists, then the app goes before the fixture it
    // was started from.
    void cleanup() {
        if (app)
            for (QMdiSubWindow* window : app->MainFrame()->Workspace()->subWindowList())
                delete window;
        app.reset();
        fixture.reset();
    }

    void genesisOneReadsRightToLeftInHebrewAndLeftToRightInEnglish() {
        CConcordance* view = Shown(OpenBook(app->Context()));
        QVERIFY(view);
        QCOMPARE(view->EnglishHeader()->text(), QString("Genesis"));
        QCOMPARE(view->Model().TopVerse(), 0);
        // Divine names reach the panes hyphenated.
        const std::string& first = view->Page().front().english.front().text;
        QVERIFY2(first.find("G-d") != std::string::npos && first.find("God") == std::string::npos,
                 first.c_str());
        QVERIFY(view->Page().front().hebrew.front().text.find('-') != std::string::npos);
        // Rows are lineHeight pixels tall; row 0 holds the verse label and its rule.
        const int line = view->Fonts().lineHeight;
        // Line 0 holds the label "1:1", the verse's first text line is line 1.
        const QImage english = Picture(view->EnglishView()->viewport());
        const QImage hebrew = Picture(view->HebrewView());
        // The band from line + 1 to 2 * line is the first text row of 1:1, one pixel below the
        // rule.
        const auto [englishLeft, englishRight] = InkColumns(english, line + 1, 2 * line);
        const auto [hebrewLeft, hebrewRight] = InkColumns(hebrew, line + 1, 2 * line);
        // The English ink starts within 4 pixels of the pane's margin and runs past the middle.
        QVERIFY2(englishLeft < kPaneMargin + 4, qPrintable(QString::number(englishLeft)));
        QVERIFY(englishRight > english.width() / 2);
        // The Hebrew line starts at the right edge and wraps before it reaches the left.
        QVERIFY2(hebrewRight >= hebrew.width() - kPaneMargin - 4,
                 qPrintable(QString::number(hebrewRight)));
        // The wrapped Hebrew line leaves some space at the left edge.
        QVERIFY(hebrewLeft > 0);
        // The Hebrew label stands at the right edge too.
        QVERIFY(InkColumns(hebrew, 1, line).first > hebrew.width() / 2);
        QVERIFY(InkColumns(english, 1, line).second < english.width() / 2);
    }

    void viewBookOpensTheChosenBookAtItsFirstVerse() {
        // Exodus as a zero-based index, 1, which is both its row in the book list and the index
        // FirstVerseOf expects.
        const int exodus = BookNumber("Exodus") - 1;
        int listed = 0;
        QString initial;
        // ViewBook runs the dialog modally and returns only when it closes, so the dialog is
        // driven from a zero-delay timer that fires inside its event loop.
        QTimer::singleShot(0, this, [&] {
            // Checked after the dialog is closed, so a failure cannot leave it open.
            if (auto* dialog = qobject_cast<SelectBookDlg*>(QApplication::activeModalWidget())) {
                listed = dialog->BookList()->count();
                initial = dialog->BookList()->currentText();
                dialog->BookList()->setCurrentIndex(exodus);
                QTest::mouseClick(dialog->ViewButton(), Qt::LeftButton);
            }
        });
        CConcordance* view = Shown(SelectBookDlg::ViewBook(app->Context(), app->MainFrame()));
        // Every book is listed and the list starts on Genesis.
        QCOMPARE(listed, kBookCount);
        QCOMPARE(initial, QString("Genesis"));
        QVERIFY(view);
        QCOMPARE(view->Model().TopVerse(), FirstVerseOf(exodus));
        QCOMPARE(view->EnglishHeader()->text(), QString("Exodus"));
        QCOMPARE(view->Page().front().hint.chapter, 1);
        QCOMPARE(view->Page().front().hint.verseNumber, 1);
    }

    void bothPanesStartEveryVerseOnTheSameRow_data() {
        QTest::addColumn<int>("verse");
        QTest::addColumn<int>("paneWidth");
        // A verse of -1 is resolved when the row runs; a pane width of 0 keeps the 900-pixel
        // frame.
        QTest::newRow("Genesis 1") << 0 << 0;
        // Esther 8:9 is the longest verse: its English runs much longer than its Hebrew.
        QTest::newRow("Esther 8") << -1 << 0;
        QTest::newRow("Genesis 1, narrow panes") << 0 << 160;
    }
    void bothPanesStartEveryVerseOnTheSameRow() {
        QFETCH(int, verse);
        QFETCH(int, paneWidth);
        if (verse < 0)
            verse = int(hebrewIndex.FindVerse(BookNumber("Esther"), 8, 9)) - 1;
        CConcordance* view = Shown(OpenBookAtVerse(app->Context(), verse, false));
        QVERIFY(view);
        // The minimum size is cleared so the resize is not clamped; frame width minus view width
        // is what the frame adds itself, so with 160 the view becomes 320 wide, about 160 for each
        // pane.
        if (paneWidth > 0) {
            auto* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget());
            frame->setMinimumSize(0, 0);
            frame->resize(frame->width() - view->width() + 2 * paneWidth, 600);
            QCoreApplication::processEvents();
        }
        const std::set<int> english = RuleRows(Picture(view->EnglishView()->viewport()));
        const std::set<int> hebrew = RuleRows(Picture(view->HebrewView()));
        // At least two rules, so equal sets cannot both be empty.
        QVERIFY(english.size() >= 2);
        QCOMPARE(hebrew, english);
        // A verse begins two lines after the longer pane's last line.
        for (const VerseLayout& laidOut : view->Page())
            QCOMPARE(laidOut.nextLine,
                     laidOut.hint.line + 2 +
                         int(std::max(laidOut.english.size(), laidOut.hebrew.size())));
    }

    void theSplitFollowsTheBarAndReturnsToTheMiddleOnResize() {
        CConcordance* view = Shown(OpenBook(app->Context()));
        QVERIFY(view);
        QSplitter* splitter = view->Splitter();
        const int total = splitter->sizes().at(0) + splitter->sizes().at(1);
        // Within one pixel, since an odd total cannot be split evenly.
        QVERIFY(std::abs(splitter->sizes().at(0) - splitter->sizes().at(1)) <= 1);

        // A moved bar lays the Hebrew text out again for its wider pane: fewer lines.
        const std::size_t linesBefore = view->Page().front().hebrew.size() +
                                        view->Page().at(1).hebrew.size() +
                                        view->Page().at(2).hebrew.size();
        // A quarter to the English pane and the rest to the Hebrew; e.g. a total of 880 gives 220
        // and 660, and 660 passes the check below against 490.
        splitter->setSizes({total / 4, total - total / 4});
        QCoreApplication::processEvents();
        const int hebrewWidth = view->HebrewView()->width();
        QVERIFY(hebrewWidth > total / 2 + 50);
        const std::size_t linesAfter = view->Page().front().hebrew.size() +
                                       view->Page().at(1).hebrew.size() +
                                       view->Page().at(2).hebrew.size();
        QVERIFY(linesAfter < linesBefore);
        // No Hebrew line is wider than its new pane.
        for (const VerseLayout& verse : view->Page())
            for (const PaneLine& line : verse.hebrew)
                QVERIFY(view->Fonts().HebrewWidth(line.text) <= hebrewWidth);
        // After the move the verse rules of both panes still fall on the same rows.
        QCOMPARE(RuleRows(Picture(view->HebrewView())),
                 RuleRows(Picture(view->EnglishView()->viewport())));

        auto* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget());
        // Resizing the frame brings the bar back to the middle, whatever it was set to before.
        frame->resize(frame->width() + 100, frame->height());
        QCoreApplication::processEvents();
        QVERIFY(std::abs(splitter->sizes().at(0) - splitter->sizes().at(1)) <= 1);
    }

    void aLetterOpensItsVerseAndMarksIt_data() {
        QTest::addColumn<int>("verse");
        QTest::addColumn<int>("fromStart"); // letters after the verse's first
        QTest::newRow("first letter of the Tanach") << 0 << 0;
        QTest::newRow("first letter of Genesis 1:2") << 1 << 0;
        // 1532 is the last verse of Genesis, with a letter 3 places into it, so a letter other
        // than a verse's first also finds its verse.
        QTest::newRow("last verse of Genesis") << int(1532) << 3;
        QTest::newRow("last verse of the Tanach") << -1 << 0;
    }
    void aLetterOpensItsVerseAndMarksIt() {
        QFETCH(int, verse);
        QFETCH(int, fromStart);
        // The index's last verse, Count() - 1.
        if (verse < 0)
            verse = int(hebrewIndex.Count()) - 1;
        // The letter's offset: the verse's first letter plus fromStart.
        const qint64 position = hebrewIndex.VerseStartOffset(std::uint32_t(verse)) + fromStart;
        CConcordance* view =
            Shown(OpenBookAtLetter(app->Context(), 1, position, true, "ELS Text Location"));
        QVERIFY(view);
        QCOMPARE(view->Model().TopVerse(), verse);
        QCOMPARE(view->Model().MarkedVerse(), verse);
        QCOMPARE(view->Page().front().hint.verse, verse);
        QVERIFY(view->Page().front().marked);
        auto* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget());
        // The title passed to OpenBookAtLetter becomes the frame's title.
        QCOMPARE(frame->windowTitle(), QString("ELS Text Location"));

        // The marked label is drawn in swapped colours, a dark block, unlike the next verse's.
        const QImage english = Picture(view->EnglishView()->viewport());
        const QImage hebrew = Picture(view->HebrewView());
        // The share of dark pixels in the ten columns at the label's edge of a line (inside the
        // pane's margin), below its rule.
        const auto darkAcross = [&](const QImage& image, int line, bool right) {
            const int top = line * view->Fonts().lineHeight;
            int dark = 0, all = 0;
            for (int y = top + 1; y < top + view->Fonts().lineHeight; ++y)
                for (int i = 1; i <= 10; ++i, ++all)
                    dark += Dark(image.pixel(
                                right ? image.width() - kPaneMargin - i : kPaneMargin - 1 + i, y))
                                ? 1
                                : 0;
            return dark * 100 / all;
        };
        // Above 60 for the marked label and below 40 for the next one, so the check does not hang
        // on a few pixels.
        QVERIFY(darkAcross(english, 0, false) > 60);
        QVERIFY(darkAcross(hebrew, 0, true) > 60);
        // Only when a second verse is on the page; the last verse of the Tanach is shown alone.
        if (view->Page().size() > 1) {
            const int next = view->Page()[1].hint.line;
            QVERIFY(darkAcross(english, next, false) < 40);
            QVERIFY(darkAcross(hebrew, next, true) < 40);
        }
    }

    void aLetterPastTheTextOpensGenesisUnmarked() {
        // An offset of 5000000 is past the text, so the viewer opens at verse 0 with no marked
        // verse (-1).
        CConcordance* view = Shown(OpenBookAtLetter(app->Context(), 1, 5000000, true));
        QVERIFY(view);
        QCOMPARE(view->Model().TopVerse(), 0);
        QCOMPARE(view->Model().MarkedVerse(), -1);
    }

    void highlightedWordsAreDrawnOnTheirColour_data() {
        QTest::addColumn<int>("text");
        QTest::addColumn<QByteArray>("word");
        QTest::newRow("English, any case") << 0 << QByteArray("heaven");
        QTest::newRow("Hebrew") << 1 << QByteArray("\xE1\xF8\xE0\xF9\xE9\xFA"); // bereshit
    }
    void highlightedWordsAreDrawnOnTheirColour() {
        QFETCH(int, text);
        QFETCH(QByteArray, word);
        CConcordance* view = Shown(OpenBook(app->Context()));
        QVERIFY(view);
        QWidget* pane = text == 0 ? view->EnglishView()->viewport() : view->HebrewView();
        // No highlight colour is on screen before the word is added.
        QCOMPARE(CountColour(Picture(pane), kHighlightColour), 0);
        // Text 0 is the English pane and 1 the Hebrew.
        QVERIFY(view->AddHighlightWord(text, word.toStdString()));
        QVERIFY(CountColour(Picture(pane), kHighlightColour) > 50);
        QWidget* other = text == 0 ? view->HebrewView() : view->EnglishView()->viewport();
        // The highlight stays in its own language's pane.
        QCOMPARE(CountColour(Picture(other), kHighlightColour), 0);
    }

    void keysBarAndWheelScrollByWhatIsOnScreen() {
        CConcordance* view = Shown(OpenBook(app->Context()));
        QVERIFY(view);
        CEngScrollView* pane = view->EnglishView();
        QScrollBar* bar = pane->verticalScrollBar();
        const int first = FirstVerseOf(0);
        const int count = VerseCountOf(0);
        const int lines = view->VisibleLines();
        // A verse is wholly on screen when its last text line (two above the next label) is.
        const auto whole = [lines](const VerseLayout& v) { return v.nextLine - 2 < lines; };

        QTest::keyClick(pane, Qt::Key_Down);
        QCOMPARE(view->Model().TopVerse(), 1);
        // Page Down brings the first verse not wholly shown to the top: nothing is skipped.
        const std::vector<VerseLayout> before = view->Page();
        // The first verse not wholly shown; it must exist and must not be the top verse, or Page
        // Down could not move without skipping.
        const auto cut = std::find_if_not(before.begin(), before.end(), whole);
        QVERIFY(cut != before.end() && cut != before.begin());
        QTest::keyClick(pane, Qt::Key_PageDown);
        QCOMPARE(view->Model().TopVerse(), cut->hint.verse);
        // The bar's value is the verse mapped into the book's scroll range, so the key and the bar
        // agree.
        QCOMPARE(bar->value(), BookScrollPosition(cut->hint.verse, first, count));
        // Page Up shows the verses just above, the last of them wholly.
        QTest::keyClick(pane, Qt::Key_PageUp);
        // Page Up lands at or above verse 1, where Down had started.
        QVERIFY(view->Model().TopVerse() <= 1);
        const std::vector<VerseLayout> back = view->Page();
        const auto previous = std::find_if(back.begin(), back.end(), [&](const VerseLayout& v) {
            return v.hint.verse == cut->hint.verse - 1;
        });
        // The verse just above the one Page Down brought to the top is shown wholly.
        QVERIFY(previous != back.end() && whole(*previous));
        QTest::keyClick(pane, Qt::Key_Home);
        QCOMPARE(view->Model().TopVerse(), 0);

        // The thumb dragged to the middle shows the verse in the middle of the book.
        bar->setSliderPosition(kBookScrollRange / 2);
        // The middle of the range maps to first + count / 2; if Genesis runs from verse 0 to 1532,
        // count is 1533 and this is verse 766.
        QCOMPARE(view->Model().TopVerse(), first + count / 2);

        // A wheel turn over the Hebrew pane scrolls both down.
        const int before2 = view->Model().TopVerse();
        // An angle delta of (0, -120) is one wheel notch toward the user, which scrolls down.
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Sent to the Hebrew pane while the English model is checked: both panes share one model.
        QCoreApplication::sendEvent(view->HebrewView(), &wheel);
        QVERIFY(view->Model().TopVerse() > before2);

        // End shows the book's last verse (Genesis 50:26) wholly at the foot; paging down from
        // anywhere ends there and never leaves the book.
        QTest::keyClick(pane, Qt::Key_End);
        // End fills the screen upward from the book's last verse, so more than one verse shows and
        // the last is whole.
        QCOMPARE(view->Page().back().hint.verse, first + count - 1);
        QVERIFY(whole(view->Page().back()));
        QVERIFY(view->Page().size() > 1);
        QTest::keyClick(pane, Qt::Key_Home);
        // Count presses of Page Down are more than the book needs, since each moves at least one
        // verse; the view must stop at the last verse and stay in Genesis.
        for (int i = 0; i < count; ++i)
            QTest::keyClick(pane, Qt::Key_PageDown);
        QCOMPARE(view->Page().back().hint.verse, first + count - 1);
        QCOMPARE(view->EnglishHeader()->text(), QString("Genesis"));
        QTest::keyClick(pane, Qt::Key_Home);
        QCOMPARE(view->Model().TopVerse(), first);
        // Home returns the bar to 0.
        QCOMPARE(bar->value(), 0);
    }

    void typedPlacesPickersAndHistoryMoveTheViewer() {
        CConcordance* view = Shown(OpenBook(app->Context()));
        QVERIFY(view);
        BookNavBar* bar = view->NavBar();
        QLineEdit* box = bar->ReferenceBox();
        const auto verseOf = [this](int book, int chapter, int verse) {
            // FindVerse counts books from 1: 2 is Exodus, 8 is 1 Samuel and 27 Psalms.
            return int(hebrewIndex.FindVerse(book, chapter, verse));
        };
        const auto type = [&](const QString& text) {
            box->setFocus();
            box->setText(text); // key clicks type ASCII only
            QTest::keyClick(box, Qt::Key_Return);
        };
        struct Case {
            QString text;
            int verse;
        } cases[] = {
            {"Exod 20:3", verseOf(2, 20, 3)}, {QString::fromUtf8("שמות כ ג"), verseOf(2, 20, 3)},
            {"Exodus 20", verseOf(2, 20, 1)}, {"1 Sam 3", verseOf(8, 3, 1)},
            {"27 23", verseOf(27, 23, 1)},
        };
        for (const Case& c : cases) {
            type(c.text);
            QCOMPARE(view->Model().TopVerse(), c.verse);
            // Each accepted place clears the error text.
            QVERIFY(bar->ErrorLabel()->text().isEmpty());
        }
        QCOMPARE(view->EnglishHeader()->text(), QString("Psalms"));
        QCOMPARE(bar->BookPicker()->currentText(), QString("Psalms"));
        QCOMPARE(bar->ChapterPicker()->currentText(), QString("23"));
        // The chapter picker lists the current book's chapters: 150 for Psalms.
        QCOMPARE(bar->ChapterPicker()->count(), 150);

        // A place that is not there says why and moves nothing.
        type("Exodus 41");
        QCOMPARE(bar->ErrorLabel()->text(), QString("Exodus has 40 chapters."));
        // The refused place leaves the viewer at Psalm 23:1.
        QCOMPARE(view->Model().TopVerse(), verseOf(27, 23, 1));

        // The pickers: Leviticus, then its chapter 5.
        bar->BookPicker()->activated(2);
        QCOMPARE(view->Model().TopVerse(), FirstVerseOf(2));
        QCOMPARE(bar->ChapterPicker()->count(), 27);
        bar->ChapterPicker()->activated(4);
        QCOMPARE(view->Model().TopVerse(), verseOf(3, 5, 1));

        // Back and Forward (buttons and Alt+arrows) retrace the places.
        QVERIFY(bar->BackButton()->isEnabled());
        QVERIFY(!bar->ForwardButton()->isEnabled());
        // History is Psalm 23:1, Leviticus 1:1, Leviticus 5:1 (the refused place added nothing):
        // Back gives Leviticus 1:1, Alt+Left Psalm 23:1, Alt+Right Leviticus 1:1 again.
        QTest::mouseClick(bar->BackButton(), Qt::LeftButton);
        QCOMPARE(view->Model().TopVerse(), FirstVerseOf(2));
        QTest::keyClick(view->EnglishView(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(view->Model().TopVerse(), verseOf(27, 23, 1));
        QVERIFY(bar->ForwardButton()->isEnabled());
        QTest::keyClick(view->EnglishView(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(view->Model().TopVerse(), FirstVerseOf(2));
    }

    void chosenVersesAreCopiedInBothLanguages() {
        CConcordance* view = Shown(OpenBook(app->Context()));
        QVERIFY(view);
        const int line = view->Fonts().lineHeight;
        const std::vector<VerseLayout> page = view->Page();
        QVERIFY(page.size() > 2);
        // A click on the first verse's label, a Shift+click on the second's text (Hebrew pane).
        QTest::mouseClick(view->EnglishView()->viewport(), Qt::LeftButton, {},
                          QPoint(20, line / 2));
        QTest::mouseClick(view->HebrewView(), Qt::LeftButton, Qt::ShiftModifier,
                          QPoint(20, (page[1].hint.line + 1) * line + line / 2));
        QCOMPARE(view->Model().SelectionFirst(), 0);
        QCOMPARE(view->Model().SelectionLast(), 1);
        QTest::keyClick(view->EnglishView(), Qt::Key_C, Qt::ControlModifier);
        // One line for each chosen verse; empty parts are dropped so a trailing newline adds no
        // row.
        const QStringList rows = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 2);
        const QStringList first = rows[0].split('\t');
        // Three tab-separated fields: place, English, Hebrew.
        QCOMPARE(first.size(), 3);
        QCOMPARE(first[0], QString("Genesis 1:1"));
        QVERIFY2(first[1].startsWith("In the beginning G-d created"), qPrintable(first[1]));
        // Hebrew in reading order: bet resh aleph shin yod tav first.
        QVERIFY2(first[2].startsWith(QString::fromUtf8("בראשית ברא")), qPrintable(first[2]));
        QVERIFY(rows[1].startsWith("Genesis 1:2\t"));
        // The chosen verses stand on the selection colour.
        QImage image = Picture(view->EnglishView()->viewport());
        // A pixel near the right edge, two below the first verse's top, is not white.
        QVERIFY(image.pixel(image.width() - 3, page[0].hint.line * line + 2) !=
                qRgb(255, 255, 255));

        // Ctrl+A chooses the chapter; Escape nothing, and then the verses on screen are copied.
        QTest::keyClick(view->EnglishView(), Qt::Key_A, Qt::ControlModifier);
        // The chapter is chosen: the last chosen verse is 30, Genesis 1:31.
        QCOMPARE(view->Model().SelectionLast(), 30); // Genesis 1:31
        QTest::keyClick(view->EnglishView(), Qt::Key_Escape);
        QVERIFY(!view->Model().HasSelection());
        QTest::keyClick(view->HebrewView(), Qt::Key_C, Qt::ControlModifier);
        // With nothing chosen every verse on the page is copied, one newline each.
        QCOMPARE(QApplication::clipboard()->text().count('\n'), qsizetype(page.size()));
    }

    void zoomAndPanesKeys() {
        CConcordance* view = Shown(OpenBook(app->Context()));
        QVERIFY(view);
        // The line height at zoom 100, for comparing after zooming back.
        const int normalLine = view->Fonts().lineHeight;
        // Hebrew letters at least as tall as the English capitals beside them.
        QVERIFY(view->Fonts().hebrew.pixelSize() >= view->Fonts().english.pixelSize());
        // Ctrl+= from either pane goes 100, 110, 125; the Ctrl+wheel notch toward the user goes
        // back to 110; two Ctrl+- give 100 then 90, and Ctrl+0 returns to 100 with the original
        // line height.
        QTest::keyClick(view->EnglishView(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), 110);
        QTest::keyClick(view->HebrewView(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), 125);
        QVERIFY(view->Fonts().lineHeight > normalLine);
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->HebrewView(), &wheel);
        QCOMPARE(view->Zoom(), 110);
        QCOMPARE(view->Model().TopVerse(), 0); // a zoom does not scroll
        QTest::keyClick(view->EnglishView(), Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(view->EnglishView(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), 90);
        QTest::keyClick(view->EnglishView(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), 100);
        QCOMPARE(view->Fonts().lineHeight, normalLine);

        // F6 goes round the place box and the two panes; Shift+F6 the other way.
        QMdiSubWindow* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget());
        // The main window must be active for focus and keys to reach the panes, so it is activated
        // and waited for before F6 is pressed.
        app->MainFrame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(app->MainFrame()));
        app->MainFrame()->Workspace()->setActiveSubWindow(frame);
        view->EnglishView()->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return view->EnglishView()->hasFocus(); }));
        // Each key goes to whichever widget has focus now; the cycle runs English, Hebrew, place
        // box, English, and Shift+F6 from English goes back to the box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QVERIFY(view->HebrewView()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QVERIFY(view->NavBar()->ReferenceBox()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QVERIFY(view->EnglishView()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
        QVERIFY(view->NavBar()->ReferenceBox()->hasFocus());
    }

    void englishLinesStayInsideTheirPane() {
        // Exodus 2:10 once lost the last letter of "her" under the scroll bar.
        CConcordance* view =
            Shown(OpenBookAtVerse(app->Context(), int(hebrewIndex.FindVerse(2, 2, 10)), false));
        QVERIFY(view);
        // Three widths for the English pane, the rest of the splitter going to the Hebrew.
        for (const int width : {300, 420, 555}) {
            view->Splitter()->setSizes({width, view->Splitter()->width() - width});
            QCoreApplication::processEvents();
            const QImage english = Picture(view->EnglishView()->viewport());
            const int line = view->Fonts().lineHeight;
            for (const VerseLayout& verse : view->Page())
                for (std::size_t i = 0; i < verse.english.size(); ++i) {
                    const int top = (verse.hint.line + 1 + int(i)) * line;
                    // Rows cut off by the viewport's bottom are not checked.
                    if (top + line > english.height())
                        break;
                    // The line's rightmost ink stays more than two pixels inside the viewport's
                    // right edge.
                    QVERIFY2(InkColumns(english, top, top + line).second < english.width() - 2,
                             verse.english[i].text.c_str());
                }
        }
    }

    void printsTheShownChapterOnAsManyPagesAsItTakes() {
        // Psalm 119 (176 verses) takes several pages, Psalm 117 (2 verses) one.
        QTemporaryDir dir;
        struct Case {
            int chapter;
            // Whether the chapter should take more than two pages; otherwise it should take
            // exactly one.
            bool severalPages;
        } cases[] = {{119, true}, {117, false}};
        for (const Case& c : cases) {
            CConcordance* view = Shown(OpenBookAtVerse(
                app->Context(), int(hebrewIndex.FindVerse(27, c.chapter, 1)), false));
            QVERIFY(view);
            QVERIFY(view->IsCommandEnabled(ID_FILE_PRINT));
            const QString path = dir.filePath(QString("psalm%1.pdf").arg(c.chapter));
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            QVERIFY(view->PrintTo(printer));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray pdf = file.readAll();
            // Page objects are counted by "/Type /Page" followed by a newline, a space or a slash,
            // which leaves out "/Type /Pages" for the page tree.
            const qsizetype pages =
                pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/");
            QVERIFY2(c.severalPages ? pages > 2 : pages == 1, qPrintable(QString::number(pages)));
        }
    }

    void theLastVerseOfTheTanachIsShown() {
        const int last = int(hebrewIndex.Count()) - 1;
        CConcordance* view = Shown(OpenBookAtVerse(app->Context(), last, false));
        QVERIFY(view);
        QCOMPARE(view->EnglishHeader()->text(), QString("Chronicles 2"));
        // Nothing follows the last verse, so it is the only verse on the page.
        QCOMPARE(view->Page().size(), std::size_t(1));
        QCOMPARE(view->Page().front().hint.verse, last);
        const int line = view->Fonts().lineHeight;
        // Ink in its first Hebrew text row shows the verse was drawn.
        QVERIFY(InkColumns(Picture(view->HebrewView()), line + 1, 2 * line).second > 0);
    }

    void aMatrixClickOpensTheClickedLettersVerse() {
        auto doc = std::make_shared<CTavlonDoc>();
        // A search window with its own document, inside which the matrix opens.
        auto* searchFrame = new CChildFrame(199, doc, &app->Context());
        app->MainFrame()->Workspace()->addSubWindow(searchFrame);
        searchFrame->show();
        ElsResult result;
        result.width = 3;
        result.height = 3;
        result.topLeft = 200;
        result.rowWidth = 10;
        result.occurrences = {{201, 10, 0, 3, 0x0000FF}};
        CDisplayViewELS* matrix = OpenElsMatrix(*searchFrame, result, 0, 100000);
        QVERIFY(matrix);
        QCoreApplication::processEvents();
        // The grab also makes CellRectOf able to answer for the clicked letter.
        matrix->viewport()->grab(); // painted once, so the letters' places are known
        const qint64 clicked = 211;
        const auto cell = matrix->CellRectOf(clicked);
        // The clicked offset must be one of the cells the matrix shows, or there is nothing to
        // click.
        QVERIFY(cell);
        QTest::mouseClick(matrix->viewport(), Qt::LeftButton, {}, cell->center());
        QCoreApplication::processEvents();

        // The click opens the viewer as the active subwindow, with the same title a letter
        // location gets.
        auto* active = app->MainFrame()->Workspace()->activeSubWindow();
        auto* view = active ? qobject_cast<CConcordance*>(active->widget()) : nullptr;
        QVERIFY(view);
        QCOMPARE(active->windowTitle(), QString("ELS Text Location"));
        const int verse = int(hebrewIndex.FindRecord(std::uint32_t(clicked + 1)));
        QCOMPARE(view->Model().TopVerse(), verse);
        QCOMPARE(view->Model().MarkedVerse(), verse);
    }
};

QTEST_MAIN(BookViewerTest)
#include "book_viewer_test.moc"
