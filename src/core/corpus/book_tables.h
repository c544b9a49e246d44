#pragma once
// The 39 books of the Tanach in its own order, their names, and the verse and letter ranges
// that are read from Tanach.idx when the program starts.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavlon {

inline constexpr int kBookCount = 39;

// NUL-padded 15-byte cells, indexed by book number - 1.
extern const char EnglishBookNames[kBookCount][15];
// The same books in KeyboardHebrew (logical order); KeyboardToHebrew gives Windows-1255.
extern const char HebrewBookNames[kBookCount][15];

// A letter range of Tanach.dat offered to the ELS search; both ends inclusive.
struct CorpusRange {
    std::string name;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

struct BookTables {
    std::array<std::uint32_t, kBookCount> bookVerseCounts{};
    // Entry i is the global number of the first verse of book i+1; entry 39 the total.
    std::array<std::uint32_t, kBookCount + 1> bookFirstVerse{};
    // First letter offset of each book, and one past the last letter of the text at [39].
    std::array<std::uint32_t, kBookCount + 1> bookFirstLetter{};
    // "All the Torah", "All the Tanach", then the five books of the Torah.
    std::vector<CorpusRange> corpusRanges;

    // Fills the tables from a verse index whose records name books 1..39 in order (what the
    // start-up check accepts). False, with the tables untouched, otherwise.
    [[nodiscard]] bool Load(const std::filesystem::path& tanachIdx, std::string* error = nullptr);
};

} // namespace tavlon
