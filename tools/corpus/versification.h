#pragma once
// Gives every Hebrew verse its English: the KJV text laid onto the WLC verse division.

#include <span>
#include <string>
#include <vector>

#include "books.h"
#include "kjv_reader.h"
#include "verse_map.h"
#include "wlc_reader.h"

namespace tavlon::corpus_tool {

struct MappingReport {
    std::vector<std::string> splits;      // KJV verses shared by several Hebrew verses
    std::vector<std::string> merges;      // Hebrew verses made of several KJV verses
    std::vector<std::string> attachments; // KJV verses no Hebrew verse takes
    std::vector<std::string> problems;    // what makes the mapping fail
};

struct MappedEnglish {
    std::vector<std::vector<std::string>> words; // per Hebrew verse, in the Hebrew order
    MappingReport report;
};

// Maps the KJV onto the Hebrew verses (see README.md for the rules). Fails, with the report's
// problems in error, when the map names a verse a text does not have or a Hebrew verse would
// be left without English.
bool MapEnglishToHebrew(const std::vector<HebrewVerse>& hebrew, const KjvText& kjv,
                        const std::vector<VerseMapEntry>& map, std::span<const BookInfo> books,
                        MappedEnglish& out, std::string& error);

} // namespace tavlon::corpus_tool
