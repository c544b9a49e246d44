#include "book/book_view_model.h"

#include "corpus/corpus_files.h"
#include "corpus/hebrew_letters.h"

#include <algorithm>
#include <utility>

namespace tavlon {

bool BookViewModel::Open(const std::filesystem::path& dir, const BookTables& tables) {
    tables_ = tables;
    bool ok = texts_[kEnglish].Open(dir / kBibleDat);
    ok = indexes_[kEnglish].Open(dir / kBibleIdx) && ok;
    ok = texts_[kHebrew].Open(dir / kTanachDat) && ok;
    ok = indexes_[kHebrew].Open(dir / kTanachIdx) && ok;
    return ok;
}

int BookViewModel::LastLetter(int text) const {
    return IsText(text) ? static_cast<int>(texts_[text].Length()) - 1 : -1;
}

const std::vector<std::string>& BookViewModel::HighlightWords(int text) const {
    static const std::vector<std::string> none;
    return IsText(text) ? highlightWords_[text] : none;
}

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

void BookViewModel::MarkVerseAt(int text, int n) {
    const int verse = VerseOfLetter(text, n);
    if (verse >= 0)
        markedVerse_ = verse;
}

void BookViewModel::MarkVerse(int verse) {
    markedVerse_ = verse;
}

bool BookViewModel::GoToVerse(int verse) {
    int book = 0, chapter = 0, number = 0;
    if (verse < 0 ||
        indexes_[kEnglish].VerseStart(static_cast<std::uint32_t>(verse), book, chapter, number) <
            0 ||
        book < 1 || book > kBookCount)
        return false;
    currentBook_ = book - 1;
    topVerse_ = verse;
    scrollPosition_ = BookScrollPosition(topVerse_, BookFirst(), BookCount());
    return true;
}

bool BookViewModel::AddHighlightWord(int text, std::string word) {
    if (!IsText(text))
        return false;
    highlightWords_[text].push_back(std::move(word));
    return true;
}

std::uint32_t BookViewModel::BookFirst() const {
    return tables_.bookFirstVerse[currentBook_];
}
std::uint32_t BookViewModel::BookCount() const {
    return tables_.bookVerseCounts[currentBook_];
}

int BookViewModel::Scroll(BookScrollAction action, int visibleLines, int thumb) {
    topVerse_ = ScrolledTopVerse(topVerse_, action, visibleLines, thumb, BookFirst(), BookCount());
    scrollPosition_ = BookScrollPosition(topVerse_, BookFirst(), BookCount());
    return scrollPosition_;
}

std::string BookViewModel::EnglishBookName() const {
    return EnglishBookNames[currentBook_];
}

std::string BookViewModel::HebrewBookName() const {
    return ReverseString(KeyboardToHebrew(HebrewBookNames[currentBook_]));
}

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

std::vector<VerseLayout> BookViewModel::LayOutPage(const BookLayoutOptions& options) {
    std::vector<VerseLayout> page;
    std::string bytes;
    std::uint8_t following = 0;
    for (int verse = topVerse_, line = 0; line <= options.visibleLines; ++verse) {
        VerseLayout layout;
        int book = 0;
        if (indexes_[kEnglish].VerseStart(static_cast<std::uint32_t>(verse), book,
                                          layout.hint.chapter, layout.hint.verseNumber) < 0 ||
            book - 1 != currentBook_ || !VerseBytes(kEnglish, verse, bytes, following))
            break;
        layout.hint.verse = verse;
        layout.hint.line = line;
        layout.marked = verse == markedVerse_;
        layout.english = LayOutEnglishVerse(bytes, options.english.width, options.english.measure,
                                            highlightWords_[kEnglish]);
        if (VerseBytes(kHebrew, verse, bytes, following))
            layout.hebrew = LayOutHebrewVerse(bytes, following, options.hebrew.width,
                                              options.hebrew.measure, highlightWords_[kHebrew]);
        layout.nextLine = NextVerseLine(line, layout.english.size(), layout.hebrew.size());
        line = layout.nextLine;
        page.push_back(std::move(layout));
    }
    return page;
}

} // namespace tavlon
