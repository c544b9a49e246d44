#pragma once
// The verse index read whole into memory, for the start-up check and the book tables (the
// readers of text_index.h keep their own copy of the bytes).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavlon {

struct VerseRecord {
    std::uint32_t end = 0;
    std::uint8_t book = 0;
    std::uint8_t chapter = 0;
    std::uint8_t verse = 0;

    bool SamePlace(const VerseRecord& o) const {
        return book == o.book && chapter == o.chapter && verse == o.verse;
    }
    // Text order of places: book, then chapter, then verse.
    bool Before(const VerseRecord& o) const {
        return book != o.book         ? book < o.book
               : chapter != o.chapter ? chapter < o.chapter
                                      : verse < o.verse;
    }
};

inline constexpr std::size_t kVerseRecordSize = 7;

// Reads every record of a verse index. Fails (with the reason) when the file cannot be read
// or its size is not a whole number of 7-byte records.
bool ReadVerseRecords(const std::filesystem::path& path, std::vector<VerseRecord>& records,
                      std::string* error = nullptr);

// The same records, read once for the whole process: the start-up check and the book tables
// ask for the same index one after the other, and the second gets what the first read. The
// file is read again when it is no longer the file read then (another file at the path, or
// another size, modification or change time), and always while it was changed in the last
// two seconds before it was read. Nothing, with the reason, on failure.
std::shared_ptr<const std::vector<VerseRecord>>
SharedVerseRecords(const std::filesystem::path& path, std::string* error = nullptr);

// The records of the file layout (end, book, chapter, verse; little-endian) in bytes, whose
// size must be a whole number of records.
std::vector<VerseRecord> DecodeVerseRecords(const std::string& bytes);

// Encodes records in the file layout.
std::string EncodeVerseRecords(const std::vector<VerseRecord>& records);

} // namespace tavlon
