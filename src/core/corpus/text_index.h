#pragma once
// Readers of the record files that map letter offsets to places: the verse index of the
// corpus (7-byte records: end, book, chapter, verse) and the line index of an imported text
// (8-byte records: end, source offset). The file is read into memory when it is opened: a
// search formats a location for every result, and a probe that went to the file each time
// made that the slowest part of a search. The records' ends are kept apart, with a table from
// each block of letters to the first record that reaches into it, so that finding the record
// of a letter costs a step or two whatever the order of the letters asked for: a search that
// writes millions of rows locates millions of letters. Reading is safe from several threads;
// opening is not.

#include "corpus/text_location.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavlon {

class TextIndex {
public:
    static constexpr std::uint32_t kNoRecord = 0xFFFFFFFF;

    explicit TextIndex(std::uint32_t recordSize) : recordSize_(recordSize) {}
    virtual ~TextIndex() = default;
    TextIndex(const TextIndex&) = delete;
    TextIndex& operator=(const TextIndex&) = delete;

    // count = file length / recordSize; stays 0 when the file cannot be opened.
    [[nodiscard]] bool Open(const std::filesystem::path& path);
    // The same from a file's bytes already in memory (used by Open, and by the fuzz targets).
    void OpenBytes(const std::string& bytes);
    void Close();

    std::uint32_t Count() const { return count_; }
    std::uint32_t RecordSize() const { return recordSize_; }

    // Writes the printed place of the letter at offset; false (writing nothing) past the end
    // of the last record.
    virtual bool FormatLocation(std::uint32_t offset, std::string& out) = 0;
    // The place of the letter at offset as a reader names it ("Genesis 21:2", "line 12");
    // false (writing nothing) past the end of the last record.
    virtual bool PlaceName(std::uint32_t offset, std::string& out) = 0;
    // The end field of record k; kNoRecord when there is no record k.
    virtual std::uint32_t EndOffsetAt(std::uint32_t k);

    // The first record whose end is at least n (0 when there are no records). Given a 1-based
    // letter number (offset + 1) it is the record that holds that letter.
    std::uint32_t FindRecord(std::uint32_t n) const;

protected:
    // Reads length bytes of record k starting at field offset 'at'.
    bool ReadRecordBytes(std::uint32_t k, std::uint32_t at, void* out, std::uint32_t length);
    // Offset of the first letter of record k: the end of record k-1, 0 for k = 0.
    std::uint32_t RecordStart(std::uint32_t k) { return k == 0 ? 0 : EndOffsetAt(k - 1); }

private:
    std::uint32_t SearchEnds(std::uint32_t low, std::uint32_t high, std::uint32_t n) const;

    std::uint32_t recordSize_;
    std::uint32_t count_ = 0;
    std::vector<std::uint8_t> records_; // count_ whole records
    std::vector<std::uint32_t> ends_;   // the end field of each record
    // When the ends never go down: blockFirst_[b] is the first record whose end reaches past
    // letter b << blockShift_ (FindRecord((b << blockShift_) + 1)); empty otherwise, and the
    // records are searched whole.
    std::vector<std::uint32_t> blockFirst_;
    unsigned blockShift_ = 0;

protected:
    // Whether the ends never go down (the block table is kept).
    bool Rising() const { return !blockFirst_.empty(); }
    // Which opening of which file the records are: a thread's memory of the last verse it
    // located (FormatLocation) holds only for the same opening.
    std::uint64_t opening_ = 0;
};

class VerseIndex : public TextIndex {
public:
    static constexpr std::uint32_t kRecordSize = 7;
    VerseIndex() : TextIndex(kRecordSize) {}

    // "%2d:%3d:%3d:%d": book, chapter, verse, letter.
    bool FormatLocation(std::uint32_t offset, std::string& out) override;
    // "Genesis 21:2".
    bool PlaceName(std::uint32_t offset, std::string& out) override;

    // The verse, chapter, book and letter of the letter at offset; false past the end.
    bool Locate(std::uint32_t offset, TextLocation& where);

    // Offset of the first letter of verse k and its book, chapter and verse. Verse 0 is 0 at
    // 1:1:1; -1 (outputs untouched) when there is no verse k.
    std::int32_t VerseStart(std::uint32_t k, int& book, int& chapter, int& verse);
    std::int32_t VerseStartOffset(std::uint32_t k);

    // Book, chapter and verse of record k; false when there is no record k.
    bool VerseAt(std::uint32_t k, int& book, int& chapter, int& verse);

    // The global number of the verse book:chapter:verse, or kNoRecord when the index has no
    // such verse. Relies on the records standing in text order (the start-up check).
    std::uint32_t FindVerse(int book, int chapter, int verse);
};

class LineIndex : public TextIndex {
public:
    static constexpr std::uint32_t kRecordSize = 8;
    LineIndex() : TextIndex(kRecordSize) {}

    // "%d:%d": line (from 1) and letter.
    bool FormatLocation(std::uint32_t offset, std::string& out) override;
    // "line 12" (from 1).
    bool PlaceName(std::uint32_t offset, std::string& out) override;

    // The line k (from 0), the letter within it and the line's source offset; false past
    // the end.
    bool Locate(std::uint32_t offset, std::uint32_t& k, std::uint32_t& letter,
                std::uint32_t& sourceOffset);

    // 0 for line 0, the second field of record k for the others, kNoRecord beyond the end.
    std::uint32_t LineSource(std::uint32_t k);
};

// The verse part of a printed location: the text before its last ':'.
std::string CutLetterFromLocation(const std::string& location);

} // namespace tavlon
