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

// The corpus is usable when the four files exist, are regular files that can be opened, and
// agree: each index is a whole number of 7-byte records, both have the same records (book,
// chapter, verse), their ends strictly increase and the last end is the size of the matching
// .dat. The indexes are read (once per process, see SharedVerseRecords); the texts only
// measured. Returns nothing when they do, else the message to show. When detail is given it
// receives what exactly was wrong.
std::optional<std::string> CheckCorpus(const std::filesystem::path& dir,
                                       std::string* detail = nullptr);

// Which texts a check reads. kHebrew is for a run of a program that reads only the Hebrew text
// (a search from the terminal): the English files are then measured, not read: they exist,
// are regular files, and the English index has as many records as the Hebrew one.
enum class CorpusTexts { kBoth, kHebrew };
std::optional<std::string> CheckCorpus(const std::filesystem::path& dir, std::string* detail,
                                       CorpusTexts texts);
// What CheckCorpus(dir, detail) checks from now on in this process; kBoth until set. A program
// sets it once, before the check, from what the run will read.
void SetCorpusTextsRead(CorpusTexts texts);

} // namespace tavlon
