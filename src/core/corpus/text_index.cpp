#include "corpus/text_index.h"

#include "base/binary_io.h"
#include "corpus/book_tables.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <tuple>

namespace tavlon {

namespace {

// Every opening and closing of an index gets a number of its own.
std::atomic<std::uint64_t> openings{0};

} // namespace

bool TextIndex::Open(const std::filesystem::path& path) {
    Close();
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    OpenBytes(bytes);
    return true;
}

void TextIndex::OpenBytes(const std::string& bytes) {
    Close();
    opening_ = ++openings;
    const std::size_t records = std::min<std::size_t>(bytes.size() / recordSize_, kNoRecord - 1);
    records_.assign(bytes.begin(), bytes.begin() + records * recordSize_);
    count_ = static_cast<std::uint32_t>(records);
    ends_.resize(records);
    bool rising = true;
    for (std::size_t k = 0; k < records; ++k) {
        ends_[k] = LoadU32LE(records_.data() + k * recordSize_);
        rising = rising && (k == 0 || ends_[k] >= ends_[k - 1]);
    }
    if (!rising || records == 0)
        return;
    // Blocks about as many as the records, so the table costs no more than the ends do and a
    // block holds a record or two.
    const std::uint64_t last = ends_.back();
    blockShift_ = 4;
    while ((last >> blockShift_) > 2 * std::uint64_t(records) + 16)
        ++blockShift_;
    blockFirst_.resize(static_cast<std::size_t>(last >> blockShift_) + 2);
    std::uint32_t k = 0;
    for (std::size_t b = 0; b < blockFirst_.size(); ++b) {
        const std::uint64_t n = (std::uint64_t(b) << blockShift_) + 1;
        while (k < count_ && ends_[k] < n)
            ++k;
        blockFirst_[b] = std::min(k, count_ - 1);
    }
}

void TextIndex::Close() {
    records_.clear();
    records_.shrink_to_fit();
    ends_.clear();
    ends_.shrink_to_fit();
    blockFirst_.clear();
    blockFirst_.shrink_to_fit();
    count_ = 0;
    opening_ = ++openings;
}

bool TextIndex::ReadRecordBytes(std::uint32_t k, std::uint32_t at, void* out,
                                std::uint32_t length) {
    if (k >= count_ || at + length > recordSize_)
        return false;
    std::memcpy(out, records_.data() + std::size_t(k) * recordSize_ + at, length);
    return true;
}

std::uint32_t TextIndex::EndOffsetAt(std::uint32_t k) {
    return k < count_ ? ends_[k] : kNoRecord;
}

std::uint32_t TextIndex::SearchEnds(std::uint32_t low, std::uint32_t high, std::uint32_t n) const {
    // A lower bound, not a stop at the first equal end met: a line that kept no letters
    // repeats the end before it, and the letter belongs to the first record with that end.
    while (low < high) {
        const std::uint32_t mid = low + (high - low) / 2;
        if (ends_[mid] < n)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

std::uint32_t TextIndex::FindRecord(std::uint32_t n) const {
    if (count_ == 0)
        return 0;
    if (blockFirst_.empty() || n == 0)
        return SearchEnds(0, count_ - 1, n);
    // The record lies between the first records of n's block and of the block after it.
    const std::size_t b = (n - 1) >> blockShift_;
    if (b + 1 >= blockFirst_.size())
        return count_ - 1;
    return SearchEnds(blockFirst_[b], blockFirst_[b + 1], n);
}

bool VerseIndex::VerseAt(std::uint32_t k, int& book, int& chapter, int& verse) {
    std::uint8_t bytes[3];
    if (!ReadRecordBytes(k, 4, bytes, 3))
        return false;
    book = bytes[0];
    chapter = bytes[1];
    verse = bytes[2];
    return true;
}

std::uint32_t VerseIndex::FindVerse(int book, int chapter, int verse) {
    const auto key = std::tuple(book, chapter, verse);
    std::uint32_t low = 0;
    std::uint32_t high = Count();
    while (low < high) {
        const std::uint32_t mid = low + (high - low) / 2;
        int b, c, v;
        if (!VerseAt(mid, b, c, v))
            return kNoRecord;
        const auto here = std::tuple(b, c, v);
        if (here == key)
            return mid;
        if (here < key)
            low = mid + 1;
        else
            high = mid;
    }
    return kNoRecord;
}

bool VerseIndex::Locate(std::uint32_t offset, TextLocation& where) {
    if (Count() == 0 || offset == kNoRecord)
        return false;
    const std::uint32_t k = FindRecord(offset + 1);
    const std::uint32_t end = EndOffsetAt(k);
    if (end == kNoRecord || offset >= end)
        return false;
    TextLocation found;
    if (!VerseAt(k, found.book, found.chapter, found.verse))
        return false;
    found.letter = static_cast<int>(offset - RecordStart(k) + 1);
    where = found;
    return true;
}

namespace {

// "%*d" of value into p, padded with blanks to width; returns the end.
char* PutPadded(char* p, int value, int width) {
    char digits[12];
    const auto done = std::to_chars(digits, digits + sizeof digits, value);
    for (int pad = width - static_cast<int>(done.ptr - digits); pad > 0; --pad)
        *p++ = ' ';
    return std::copy(digits, done.ptr, p);
}

// Where the last location formatted on this thread was: the verse's letters and its printed
// place up to the letter number. A search's results come in text order more often than not,
// so most letters are in the verse of the one before, and need only their letter number.
struct VerseCursor {
    const TextIndex* index = nullptr;
    std::uint64_t opening = 0;
    std::uint32_t start = 0, end = 0; // the verse's letters [start, end)
    char place[32];
    std::size_t placeLength = 0;
};
thread_local VerseCursor cursor;

} // namespace

bool VerseIndex::FormatLocation(std::uint32_t offset, std::string& out) {
    // "%2d:%3d:%3d:%d": book, chapter, verse, letter.
    // Only an index whose ends rise gives each letter the verse whose letters hold it.
    VerseCursor local;
    VerseCursor& c = Rising() ? cursor : local;
    if (c.index != this || c.opening != opening_ || offset < c.start || offset >= c.end) {
        if (Count() == 0 || offset == kNoRecord)
            return false;
        const std::uint32_t k = FindRecord(offset + 1);
        const std::uint32_t end = EndOffsetAt(k);
        int book, chapter, verse;
        if (end == kNoRecord || offset >= end || !VerseAt(k, book, chapter, verse))
            return false;
        const std::uint32_t start = RecordStart(k);
        char* p = PutPadded(c.place, book, 2);
        *p++ = ':';
        p = PutPadded(p, chapter, 3);
        *p++ = ':';
        p = PutPadded(p, verse, 3);
        *p++ = ':';
        c.placeLength = static_cast<std::size_t>(p - c.place);
        c.index = this;
        c.opening = opening_;
        c.start = start;
        c.end = end;
    }
    // Counted as Locate counts it (an index whose ends go down gives what it gives).
    char letter[12];
    const auto done = std::to_chars(letter, letter + sizeof letter, offset - c.start + 1);
    out.assign(c.place, c.placeLength);
    out.append(letter, done.ptr);
    return true;
}

std::int32_t VerseIndex::VerseStart(std::uint32_t k, int& book, int& chapter, int& verse) {
    if (k >= Count())
        return -1;
    if (k == 0) {
        book = chapter = verse = 1;
        return 0;
    }
    int b, c, v;
    const std::uint32_t start = EndOffsetAt(k - 1);
    if (start == kNoRecord || !VerseAt(k, b, c, v))
        return -1;
    book = b;
    chapter = c;
    verse = v;
    return static_cast<std::int32_t>(start);
}

std::int32_t VerseIndex::VerseStartOffset(std::uint32_t k) {
    int b, c, v;
    return VerseStart(k, b, c, v);
}

bool LineIndex::Locate(std::uint32_t offset, std::uint32_t& k, std::uint32_t& letter,
                       std::uint32_t& sourceOffset) {
    if (Count() == 0 || offset == kNoRecord)
        return false;
    const std::uint32_t record = FindRecord(offset + 1);
    const std::uint32_t end = EndOffsetAt(record);
    if (end == kNoRecord || offset >= end)
        return false;
    std::uint8_t bytes[4];
    if (!ReadRecordBytes(record, 4, bytes, 4))
        return false;
    k = record;
    letter = offset - RecordStart(record) + 1;
    sourceOffset = LoadU32LE(bytes);
    return true;
}

bool VerseIndex::PlaceName(std::uint32_t offset, std::string& out) {
    TextLocation where;
    if (!Locate(offset, where))
        return false;
    const std::string book = where.book >= 1 && where.book <= kBookCount
                                 ? std::string(EnglishBookNames[where.book - 1])
                                 : "Book " + std::to_string(where.book);
    out = book + " " + std::to_string(where.chapter) + ":" + std::to_string(where.verse);
    return true;
}

bool LineIndex::FormatLocation(std::uint32_t offset, std::string& out) {
    std::uint32_t k, letter, source;
    if (!Locate(offset, k, letter, source))
        return false;
    out = std::to_string(std::uint64_t(k) + 1) + ":" + std::to_string(letter);
    return true;
}

bool LineIndex::PlaceName(std::uint32_t offset, std::string& out) {
    std::uint32_t k, letter, source;
    if (!Locate(offset, k, letter, source))
        return false;
    out = "line " + std::to_string(std::uint64_t(k) + 1);
    return true;
}

std::uint32_t LineIndex::LineSource(std::uint32_t k) {
    if (k == 0)
        return 0;
    std::uint8_t bytes[4];
    if (!ReadRecordBytes(k, 4, bytes, 4))
        return kNoRecord;
    return LoadU32LE(bytes);
}

std::string CutLetterFromLocation(const std::string& location) {
    const auto colon = location.rfind(':');
    return colon == std::string::npos ? location : location.substr(0, colon);
}

} // namespace tavlon
