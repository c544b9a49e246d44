#pragma once
// The book viewer's window: a header naming the shown book in English and Hebrew over two
// panes side by side, English on the left and Hebrew on the right, each verse starting on the
// same line in both. The model lays out only the verses on screen, so moving anywhere in the
// Tanach costs one page of layout. Other windows open it at a letter or a verse through
// open_book.h and may mark a verse or highlight words.

#include "gui/book/book_pane_painter.h"

#include "book/book_view_model.h"

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QSplitter;

namespace tavlon::gui {

class CChildFrame;
class CEngScrollView;
class CHebScrollView;
class CSourceDoc;

class CConcordance : public QWidget {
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

private:
    void ShowHeader();

    CSourceDoc* document_;
    BookViewModel model_;
    BookFonts fonts_;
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
