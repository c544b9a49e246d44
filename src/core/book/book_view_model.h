#pragma once
// What a book viewer shows, without drawing: the book, the verse at the top of both panes, the
// marked verse, the highlighted words, the scroll position, and the lines of every verse on
// screen. The window keeps one per viewer, calls its operations for the callers that open the
// viewer at a place, and draws what LayOutPage returns. Not for use by two threads.

#include "book/book_layout.h"
#include "book/book_scroll.h"
#include "corpus/book_tables.h"
#include "corpus/letter_file.h"
#include "corpus/text_index.h"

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
    // changing nothing, when the text has no such verse.
    bool GoToVerse(int verse);
    // Adds a word (reading order; Windows-1255 for Hebrew) to be highlighted in text 0 or 1.
    bool AddHighlightWord(int text, std::string word);

    // Applies a scroll action within the current book and returns the new scroll position.
    int Scroll(BookScrollAction action, int visibleLines, int thumb = 0);

    // The verses on screen from the top verse, until the book ends or a verse would start
    // below visibleLines.
    std::vector<VerseLayout> LayOutPage(const BookLayoutOptions& options);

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

    BookTables tables_;
    std::array<LetterFile, 2> texts_;
    std::array<VerseIndex, 2> indexes_;
    std::array<std::vector<std::string>, 2> highlightWords_;
    int currentBook_ = 0;
    int topVerse_ = 0;
    int markedVerse_ = -1;
    int scrollPosition_ = 0;
};

} // namespace tavlon
