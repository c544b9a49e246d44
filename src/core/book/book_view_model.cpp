/*
 * BookViewModel holds one viewer's state and answers its questions from two letter files and two
 * verse indexes, English and Hebrew, opened together by Open. The English index alone decides
 * which global verse numbers exist, their book, chapter and verse, and which book is current. Show
 * is where a jump changes the top verse, book and scroll position; GoToVerse wraps it with
 * history, while Back and Forward call it directly so that returning records nothing new. Layout
 * reads each verse's bytes through VerseBytes, wraps both panes with the book_layout functions,
 * and chains each verse's nextLine into the next label line; Scroll reuses the same layout as its
 * measure of verse height.
 */
#include "book/book_view_model.h"

#include "corpus/corpus_files.h"
#include "corpus/hebrew_letters.h"
#include "text_search/divine_names.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace tavlon {

// The tables are kept even when a file fails. Each Open call sits to the left of `&& ok`, so all
// four files are tried even after an earlier failure.
bool BookViewModel::Open(const std::filesystem::path& dir, const BookTables& tables) {
    tables_ = tables;
    bool ok = texts_[kEnglish].Open(dir / kBibleDat);
    ok = indexes_[kEnglish].Open(dir / kBibleIdx) && ok;
    ok = texts_[kHebrew].Open(dir / kTanachDat) && ok;
    ok = indexes_[kHebrew].Open(dir / kTanachIdx) && ok;
    return ok;
}

// A text that is open but empty also gives -1.
int BookViewModel::LastLetter(int text) const {
    return IsText(text) ? static_cast<int>(texts_[text].Length()) - 1 : -1;
}

const std::vector<std::string>& BookViewModel::HighlightWords(int text) const {
    static const std::vector<std::string> none;
    return IsText(text) ? highlightWords_[text] : none;
}

// The 1-based number n itself, not the offset n - 1, is passed to FindRecord.
int BookViewModel::VerseOfLetter(int text, int n) {
    // Letter n is at offset n - 1, so the last letter of a text is number lastLetter + 1.
    if (!IsText(text) || n < 1 || n > LastLetter(text) + 1 || indexes_[text].Count() == 0)
        return -1;
    return static_cast<int>(indexes_[text].FindRecord(static_cast<std::uint32_t>(n)));
}

bool BookViewModel::GoToLetter(int text, int n) {
    const int verse = VerseOfLetter(text, n);
    return verse >= 0 && GoToVerse(verse);
}

// An invalid n leaves the marked verse unchanged; MarkVerse below stores any number without
// checking it.
void BookViewModel::MarkVerseAt(int text, int n) {
    const int verse = VerseOfLetter(text, n);
    if (verse >= 0)
        markedVerse_ = verse;
}

void BookViewModel::MarkVerse(int verse) {
    markedVerse_ = verse;
}

// The Hebrew index is not consulted: a verse the English index places in book 1..kBookCount is
// enough. The scroll position is recomputed against the new book's range.
bool BookViewModel::Show(int verse) {
    int book = 0, chapter = 0, number = 0;
    if (verse < 0 ||
        indexes_[kEnglish].VerseStart(static_cast<std::uint32_t>(verse), book, chapter, number) <
            0 ||
        book < 1 || book > kBookCount)
        return false;
    currentBook_ = book - 1;
    topVerse_ = verse;
    scrollPosition_ = BookScrollPosition(topVerse_, BookFirst(), BookCount());
    shown_ = true;
    return true;
}

// Nothing is recorded on the first jump, when no verse was shown yet, or on a jump to the verse
// already at the top.
bool BookViewModel::GoToVerse(int verse) {
    const bool wasShown = shown_;
    const int from = topVerse_;
    if (!Show(verse))
        return false;
    if (wasShown && from != verse)
        history_.Leave(from);
    return true;
}

// The current top verse is handed to the history, and Show rather than GoToVerse moves there, so
// the step is not recorded again by Leave.
bool BookViewModel::Back() {
    const std::optional<int> place = history_.Back(topVerse_);
    return place && Show(*place);
}

bool BookViewModel::Forward() {
    const std::optional<int> place = history_.Forward(topVerse_);
    return place && Show(*place);
}

VerseReference BookViewModel::ReferenceOf(int verse) {
    VerseReference ref;
    int book = 0;
    if (verse >= 0 &&
        indexes_[kEnglish].VerseAt(static_cast<std::uint32_t>(verse), book, ref.chapter, ref.verse))
        ref.book = book - 1;
    return ref;
}

// The chapter number of the book's last verse, per the tables, is taken as the count. It is 0 when
// the index puts that verse in another book.
int BookViewModel::ChapterCount(int book) {
    if (book < 0 || book >= kBookCount || tables_.bookVerseCounts[book] == 0)
        return 0;
    const VerseReference last = ReferenceOf(
        static_cast<int>(tables_.bookFirstVerse[book] + tables_.bookVerseCounts[book] - 1));
    return last.book == book ? last.chapter : 0;
}

// Walks outwards one verse at a time, with an index lookup per step (two on the backward walk),
// until book or chapter changes; the cost grows with the chapter's length.
bool BookViewModel::ChapterVerses(int verse, int& first, int& last) {
    const VerseReference ref = ReferenceOf(verse);
    if (ref.book < 0)
        return false;
    first = last = verse;
    while (first > 0 && ReferenceOf(first - 1).chapter == ref.chapter &&
           ReferenceOf(first - 1).book == ref.book)
        --first;
    for (VerseReference next = ReferenceOf(last + 1);
         next.book == ref.book && next.chapter == ref.chapter; next = ReferenceOf(last + 1))
        ++last;
    return true;
}

// A chapter or verse below 1 means the first one. For example, chapter 3 starting at global verse
// 100 and ending at 130 has 31 verses: verse 5 gives 104, verse 0 gives 100, and verse 40 gives
// the error.
int BookViewModel::FindReference(const VerseReference& ref, std::string& error) {
    const int chapters = ChapterCount(ref.book);
    const std::string name =
        ref.book >= 0 && ref.book < kBookCount ? EnglishBookNames[ref.book] : "";
    if (chapters == 0) {
        error =
            "The text has no verses of " + (name.empty() ? std::string("that book") : name) + ".";
        return -1;
    }
    if (ref.chapter > chapters) {
        error = name + " has " + std::to_string(chapters) + " chapters.";
        return -1;
    }
    const int chapter = std::max(ref.chapter, 1);
    const std::uint32_t start = indexes_[kEnglish].FindVerse(ref.book + 1, chapter, 1);
    if (start == TextIndex::kNoRecord) {
        error = name + " has no chapter " + std::to_string(chapter) + ".";
        return -1;
    }
    int first = 0, last = 0;
    ChapterVerses(static_cast<int>(start), first, last);
    const int verses = last - static_cast<int>(start) + 1;
    if (ref.verse > verses) {
        error = name + " " + std::to_string(chapter) + " has " + std::to_string(verses) +
                (verses == 1 ? " verse." : " verses.");
        return -1;
    }
    return static_cast<int>(start) + std::max(ref.verse, 1) - 1;
}

// Without Shift, or with no earlier choice, the click becomes the anchor. Clicking 10 and then
// Shift-clicking 5 gives anchor 10 and end 5, so the range is 5 to 10.
void BookViewModel::SelectVerse(int verse, bool extend) {
    if (!extend || selectionAnchor_ < 0)
        selectionAnchor_ = verse;
    selectionEnd_ = verse;
}

void BookViewModel::ClearSelection() {
    selectionAnchor_ = selectionEnd_ = -1;
}

// Stops at the first verse with no reference. A text whose bytes cannot be read leaves its column
// empty, but both tabs are still written.
std::string BookViewModel::VersesText(int first, int last) {
    std::string text;
    std::string bytes;
    std::uint8_t following = 0;
    // Wide enough for any verse on one line.
    const TextWidth none = [](std::string_view) { return 0; };
    for (int verse = std::max(first, 0); verse <= last; ++verse) {
        const VerseReference ref = ReferenceOf(verse);
        if (ref.book < 0)
            break;
        text += FormatVerseReference(ref);
        text += '\t';
        if (VerseBytes(kEnglish, static_cast<std::uint32_t>(verse), bytes, following))
            text += HyphenateDivineNames(WrapEnglishVerse(bytes, 0, none).front());
        text += '\t';
        if (VerseBytes(kHebrew, static_cast<std::uint32_t>(verse), bytes, following))
            text += HebrewToUtf8(ReverseString(
                HyphenateDivineNames(WrapHebrewVerse(bytes, following, 0, none).front())));
        text += '\n';
    }
    return text;
}

bool BookViewModel::AddHighlightWord(int text, std::string word) {
    if (!IsText(text))
        return false;
    highlightWords_[text].push_back(std::move(word));
    return true;
}

// Both index the tables by currentBook_, which Show keeps within 0..kBookCount-1.
std::uint32_t BookViewModel::BookFirst() const {
    return tables_.bookFirstVerse[currentBook_];
}
std::uint32_t BookViewModel::BookCount() const {
    return tables_.bookVerseCounts[currentBook_];
}

int BookViewModel::Scroll(BookScrollAction action, const BookLayoutOptions& options, int thumb) {
    const VerseHeight height = [&](int verse) {
        VerseLayout layout;
        return LayOutVerse(verse, 0, options, layout) ? layout.nextLine : 1;
    };
    const int lines = options.visibleLines;
    switch (action) {
    case BookScrollAction::PageDown:
        topVerse_ = PageDownTop(topVerse_, lines, BookFirst(), BookCount(), height);
        break;
    case BookScrollAction::PageUp:
        topVerse_ = PageUpTop(topVerse_, lines, BookFirst(), BookCount(), height);
        break;
    // Bottom uses the measured heights so the last verse is wholly shown; Line, Top and Thumb go
    // by verse counts alone.
    case BookScrollAction::Bottom:
        topVerse_ = EndTop(lines, BookFirst(), BookCount(), height);
        break;
    default:
        topVerse_ = ScrolledTopVerse(topVerse_, action, lines, thumb, BookFirst(), BookCount());
        break;
    }
    scrollPosition_ = BookScrollPosition(topVerse_, BookFirst(), BookCount());
    return scrollPosition_;
}

std::string BookViewModel::EnglishBookName() const {
    return EnglishBookNames[currentBook_];
}

std::string BookViewModel::HebrewBookName() const {
    return ReverseString(KeyboardToHebrew(HebrewBookNames[currentBook_]));
}

// Copies the bytes [start, end), with end clamped to the file's length. Past the file's end,
// following is kWordStartBit, so the text's last letter is treated as ending its word.
bool BookViewModel::VerseBytes(int text, std::uint32_t k, std::string& bytes,
                               std::uint8_t& following) {
    LetterFile& file = texts_[text];
    const std::int32_t start = indexes_[text].VerseStartOffset(k);
    // The verse ends where its own record says, so the last verse of the text has an end too.
    std::uint32_t end = indexes_[text].EndOffsetAt(k);
    if (start < 0 || end == TextIndex::kNoRecord)
        return false;
    end = std::min(end, file.Length());
    bytes.clear();
    for (std::uint32_t offset = static_cast<std::uint32_t>(start); offset < end; ++offset)
        bytes.push_back(static_cast<char>(file.ByteAt(offset)));
    following = end < file.Length() ? file.ByteAt(end) : kWordStartBit;
    return true;
}

bool BookViewModel::LayOutVerse(int verse, int line, const BookLayoutOptions& options,
                                VerseLayout& layout) {
    std::string bytes;
    std::uint8_t following = 0;
    int book = 0;
    // The English index and bytes decide whether the verse exists and belongs to the current book.
    if (verse < 0 ||
        indexes_[kEnglish].VerseStart(static_cast<std::uint32_t>(verse), book, layout.hint.chapter,
                                      layout.hint.verseNumber) < 0 ||
        book - 1 != currentBook_ || !VerseBytes(kEnglish, verse, bytes, following))
        return false;
    layout.hint.verse = verse;
    layout.hint.line = line;
    layout.marked = verse == markedVerse_;
    layout.selected = HasSelection() && verse >= SelectionFirst() && verse <= SelectionLast();
    layout.english = LayOutEnglishVerse(bytes, options.english.width, options.english.measure,
                                        highlightWords_[kEnglish]);
    // Without Hebrew bytes the Hebrew pane stays empty, and NextVerseLine counts only the English
    // lines.
    if (VerseBytes(kHebrew, verse, bytes, following))
        layout.hebrew = LayOutHebrewVerse(bytes, following, options.hebrew.width,
                                          options.hebrew.measure, highlightWords_[kHebrew]);
    layout.nextLine = NextVerseLine(line, layout.english.size(), layout.hebrew.size());
    return true;
}

// A verse is started while its label line is at most visibleLines, so the last verse may run below
// the pane. The loop ends at the book's end, where LayOutVerse fails.
std::vector<VerseLayout> BookViewModel::LayOutPage(const BookLayoutOptions& options) {
    std::vector<VerseLayout> page;
    for (int verse = topVerse_, line = 0; line <= options.visibleLines; ++verse) {
        VerseLayout layout;
        if (!LayOutVerse(verse, line, options, layout))
            break;
        line = layout.nextLine;
        page.push_back(std::move(layout));
    }
    return page;
}

std::vector<VerseLayout> BookViewModel::LayOutVerses(int first, int last,
                                                     const BookLayoutOptions& options) {
    std::vector<VerseLayout> verses;
    for (int verse = first, line = 0; verse <= last; ++verse) {
        VerseLayout layout;
        if (!LayOutVerse(verse, line, options, layout))
            break;
        line = layout.nextLine;
        verses.push_back(std::move(layout));
    }
    return verses;
}

} // namespace tavlon
