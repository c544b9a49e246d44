#pragma once
// The book viewer's window: a header naming the shown book in English and Hebrew over two
// panes side by side, English on the left and Hebrew on the right, each verse starting on the
// same line in both. The model lays out only the verses on screen, so moving anywhere in the
// Tanach costs one page of layout. Other windows open it at a letter or a verse through
// open_book.h and may mark a verse or highlight words. Above the header a navigation row takes
// a typed place, a book and a chapter, and goes back and forward through the places visited;
// the panes zoom, copy the chosen verses and print the shown chapter.

#include "gui/book/book_pane_painter.h"
#include "gui/frame/command_target.h"

#include "base/log_font.h"
#include "book/book_view_model.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPrinter;
class QSplitter;

namespace tavlon::gui {

class BookNavBar;
class CChildFrame;
class CEngScrollView;
class CHebScrollView;
class CSourceDoc;

class CConcordance : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    explicit CConcordance(CChildFrame& frame, QWidget* parent = nullptr);
    ~CConcordance() override;

    // Text 0 is the English text, 1 the Hebrew; n is a letter number, 1-based. See
    // BookViewModel for what each does with a number that names no letter.
    bool GoToLetter(int text, qint64 n);
    void MarkVerseAt(int text, qint64 n);
    void MarkVerse(int verse);
    bool GoToVerse(int verse);
    // word: reading order, Windows-1255 for Hebrew.
    bool AddHighlightWord(int text, std::string word);

    const BookViewModel& Model() const { return model_; }
    BookViewModel& Model() { return model_; }
    const BookFonts& Fonts() const { return fonts_; }
    // The verses on screen, laid out for the panes' present sizes (kept until something changes).
    const std::vector<VerseLayout>& Page();
    int VisibleLines() const;
    // The panes' sizes and fonts as the model lays out with them.
    BookLayoutOptions LayoutOptions() const;

    // Goes to a typed place; false, with the reason shown beside the box, when there is none.
    bool GoToReference(const QString& text);
    void Back();
    void Forward();
    // Chooses the verse drawn at y in a pane (Shift: extends the choice).
    void ChooseVerseAt(int y, bool extend);
    // Copies the chosen verses (the verses on screen when none is chosen) to the clipboard.
    void CopyVerses();
    // Chooses every verse of the chapter at the top.
    void ChooseChapter();
    // Text size in percent of the normal size (the code matrix's zoom steps).
    void SetZoom(int zoom);
    int Zoom() const { return zoom_; }
    // The keys every part of the viewer shares: paging, zoom, copy, back and forward. False for
    // another key.
    bool HandleKey(QKeyEvent* event);
    // F6 / Shift+F6: the next (previous) of the typed place's box, the English and the Hebrew
    // pane.
    void FocusNextPane(bool backwards);

    // Prints the chapter at the top, both languages side by side, over as many pages as it
    // needs. False when the printer cannot start.
    bool PrintTo(QPrinter& printer);

    bool IsCommandEnabled(int commandId) const override;
    void OnCommand(int commandId) override;

    BookNavBar* NavBar() const { return navBar_; }

    CEngScrollView* EnglishView() const { return english_; }
    CHebScrollView* HebrewView() const { return hebrew_; }
    QSplitter* Splitter() const { return splitter_; }
    QLabel* EnglishHeader() const { return englishHeader_; }
    QLabel* HebrewHeader() const { return hebrewHeader_; }

    // Something the page depends on changed (a pane's size, the top verse): lays out again,
    // puts the scroll bar where the top verse is, and repaints the header and both panes.
    void Refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    QSize sizeHint() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowHeader();
    QPrinter& Printer();

    CSourceDoc* document_;
    BookViewModel model_;
    LogFont hebrewLogFont_;
    int zoom_ = 100;
    BookFonts fonts_;
    BookNavBar* navBar_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    std::vector<VerseLayout> page_;
    bool pageValid_ = false;
    QLabel* englishHeader_ = nullptr;
    QLabel* hebrewHeader_ = nullptr;
    QSplitter* splitter_ = nullptr;
    CEngScrollView* english_ = nullptr;
    CHebScrollView* hebrew_ = nullptr;
};

// The view factory of the book template.
QWidget* CreateConcordance(CChildFrame& frame);

} // namespace tavlon::gui
