#pragma once
// Lays the two texts out in the shipped file formats and writes them.

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "books.h"
#include "wlc_reader.h"

namespace tavlon::corpus_tool {

struct CorpusFiles {
    std::string tanachDat;
    std::string tanachIdx;
    std::string bibleDat;
    std::string bibleIdx;
};

inline constexpr std::size_t kIndexRecordSize = 7; // u32 end, u8 book, u8 chapter, u8 verse

// English bytes of one verse: the words' ASCII bytes, no spaces, bit 7 on each word's first
// byte.
std::string EncodeEnglish(const std::vector<std::string>& words);

// Builds the four files: english[i] is the English of hebrew[i]. Fails when a verse would
// have no bytes in either text, a word is not printable ASCII, or a reference does not fit.
bool AssembleCorpus(const std::vector<HebrewVerse>& hebrew,
                    const std::vector<std::vector<std::string>>& english,
                    std::span<const BookInfo> books, CorpusFiles& out, std::string& error);

// Writes the four files into folder (creating it), each replaced atomically.
bool WriteCorpus(const std::filesystem::path& folder, const CorpusFiles& files, std::string& error);

} // namespace tavlon::corpus_tool
