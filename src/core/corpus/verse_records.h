#pragma once
// The verse index read whole into memory, for the start-up check and the book tables (the
// readers of text_index.h stay on the file).

#include <cstdint>
#include <filesystem>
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

// Reads every record of a verse index. Fails (with the reason) when the file cannot be read
// or its size is not a whole number of 7-byte records.
bool ReadVerseRecords(const std::filesystem::path& path, std::vector<VerseRecord>& records,
                      std::string* error = nullptr);

// Encodes records in the file layout (end, book, chapter, verse; little-endian).
std::string EncodeVerseRecords(const std::vector<VerseRecord>& records);

} // namespace tavlon
