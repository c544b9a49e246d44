#pragma once
// The four corpus files of the program folder and the check the programs make at start.

#include <filesystem>
#include <optional>
#include <string>

namespace tavlon {

inline constexpr const char* kTanachDat = "Tanach.dat";
inline constexpr const char* kTanachIdx = "Tanach.idx";
inline constexpr const char* kBibleDat = "Bible.dat";
inline constexpr const char* kBibleIdx = "Bible.idx";

inline constexpr const char* kCorpusProblemMessage =
    "Problem initializing.\nYou should run the setup program again.";

// The corpus is usable when the four files exist, can be read whole and agree: each index is a
// whole number of 7-byte records, both have the same records (book, chapter, verse), their
// ends strictly increase and the last end is the length of the matching .dat. Returns nothing
// when they do, else the message to show. When detail is given it receives what exactly was
// wrong.
std::optional<std::string> CheckCorpus(const std::filesystem::path& dir,
                                       std::string* detail = nullptr);

} // namespace tavlon
