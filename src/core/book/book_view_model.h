#pragma once
// What a book viewer shows, without drawing: the book, the verse at the top of both panes, the
// marked verse, the highlighted words, the scroll position, and the lines of every verse on
// screen. The window keeps one per viewer, calls its operations for the callers that open the
// viewer at a place, and draws what LayOutPage returns. Not for use by two threads.

#include "book/book_history.h"
#include "book/book_layout.h"
#include "book/book_scroll.h"
#include "book/verse_reference.h"
#include "corpus/book_tables.h"
#include "corpus/letter_file.h"
#include "corpus/text_index.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace tavlon {

// The measure and width of one pane.
struct BookPaneOptions {
    int width = 0;
    TextWidth measure;
};

struct BookLayoutOptions {
    int visibleLines = 0; // VisibleLines() of the panes' height
    BookPaneOptions english;
    BookPaneOptions hebrew;
};

class BookViewModel {
public:
    // Text numbers of the operations.
    static constexpr int kEnglish = 0;
    static constexpr int kHebrew = 1;

    BookViewModel() = default;
    BookViewModel(const BookViewModel&) = delete;
    BookViewModel& operator=(const BookViewModel&) = delete;

    // Opens Bible.dat/.idx and Tanach.dat/.idx in dir; tables are the book tables of that
    // corpus. False when a file cannot be opened (the viewer then shows nothing and refuses
    // every letter).
    [[nodiscard]] bool Open(const std::filesystem::path& dir, const BookTables& tables);

    // Shows the verse holding letter n (1-based: offset n - 1) of text 0 (English) or 1
    // (Hebrew). False, changing nothing, for another text or a number that names no letter.
    // The window also scrolls the English pane back to its left edge for text 0.
    bool GoToLetter(int text, int n);
    // Marks the verse holding letter n in both panes; nothing for a number that names no letter.
    void MarkVerseAt(int text, int n);
    void MarkVerse(int verse);
    // Shows verse (a global number) at the top of both panes and its book in the header. False,
    // changing nothing, when the text has no such verse. The place left is kept for Back.
    bool GoToVerse(int verse);
    // The global number of a typed reference's verse (a chapter's first verse when it names
    // none, a book's first verse when it names no chapter); -1 with error a sentence for the
    // user when the book has no such chapter or verse.
    int FindReference(const VerseReference& ref, std::string& error);
    // The book, chapter and verse of a global verse number; book -1 when there is none.
    VerseReference ReferenceOf(int verse);
    // Chapters of a book (0-based); 0 when the index has none.
    int ChapterCount(int book);
    // The global numbers of the first and last verse of the chapter holding verse; false when
    // there is no such verse.
    bool ChapterVerses(int verse, int& first, int& last);

    // Back and Forward through the places GoToVerse went to. False when there is none.
    bool Back();
    bool Forward();
    bool CanGoBack() const { return history_.CanGoBack(); }
    bool CanGoForward() const { return history_.CanGoForward(); }

    // Verses chosen for copying: a click chooses one, a click with Shift extends the choice
    // from the first chosen verse. The choice is a range of global verse numbers.
    void SelectVerse(int verse, bool extend);
    void ClearSelection();
    bool HasSelection() const { return selectionEnd_ >= 0; }
    int SelectionFirst() const { return std::min(selectionAnchor_, selectionEnd_); }
    int SelectionLast() const { return std::max(selectionAnchor_, selectionEnd_); }
    // Verses [first, last] as plain UTF-8 text, a line each: the place, the English and the
    // Hebrew (reading order, final forms), tab-separated, as the panes show them.
    std::string VersesText(int first, int last);
    // Adds a word (reading order; Windows-1255 for Hebrew) to be highlighted in text 0 or 1.
    bool AddHighlightWord(int text, std::string word);

    // Applies a scroll action within the current book and returns the new scroll position. A
    // page and the book's end go by what the panes show at options' widths (book_scroll.h).
    int Scroll(BookScrollAction action, const BookLayoutOptions& options, int thumb = 0);

    // The verses on screen from the top verse, until the book ends or a verse would start
    // below visibleLines.
    std::vector<VerseLayout> LayOutPage(const BookLayoutOptions& options);
    // Verses [first, last] of the current book laid out one after another from line 0,
    // whatever options.visibleLines says (printing a chapter).
    std::vector<VerseLayout> LayOutVerses(int first, int last, const BookLayoutOptions& options);

    const BookTables& Tables() const { return tables_; }
    int CurrentBook() const { return currentBook_; } // 0-based
    int TopVerse() const { return topVerse_; }
    int MarkedVerse() const { return markedVerse_; } // -1: none
    int ScrollPosition() const { return scrollPosition_; }
    // The offset of the last letter of a text; -1 when it is not open.
    int LastLetter(int text) const;
    const std::vector<std::string>& HighlightWords(int text) const;

    // The header: the current book's English name, and its Hebrew name in drawing order.
    std::string EnglishBookName() const;
    std::string HebrewBookName() const;

private:
    bool IsText(int text) const { return text == kEnglish || text == kHebrew; }
    // The verse holding letter n of text, or -1 when n names no letter.
    int VerseOfLetter(int text, int n);
    // The stream bytes of verse k of a text; false when the index has no verse k.
    bool VerseBytes(int text, std::uint32_t k, std::string& bytes, std::uint8_t& following);
    std::uint32_t BookFirst() const;
    std::uint32_t BookCount() const;
    // Lays out verse of the current book with its label on line; false past the book's end.
    bool LayOutVerse(int verse, int line, const BookLayoutOptions& options, VerseLayout& layout);
    bool Show(int verse);

    BookTables tables_;
    std::array<LetterFile, 2> texts_;
    std::array<VerseIndex, 2> indexes_;
    std::array<std::vector<std::string>, 2> highlightWords_;
    int currentBook_ = 0;
    int topVerse_ = 0;
    int markedVerse_ = -1;
    int scrollPosition_ = 0;
    bool shown_ = false; // a verse was shown: going elsewhere leaves it for Back
    BookHistory history_;
    int selectionAnchor_ = -1;
    int selectionEnd_ = -1;
};

} // namespace tavlon
