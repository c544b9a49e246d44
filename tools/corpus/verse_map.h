#pragma once
// Reads VerseMap.xml of the morphhb package: where the WLC and KJV verse divisions differ.

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "books.h"
#include "verse_ref.h"

namespace tavlon::corpus_tool {

struct VerseMapEntry {
    VerseRef wlc;
    char wlcPart = 0; // 0 (whole verse), 'a' (its first part) or 'b' (its second part)
    VerseRef kjv;
    char kjvPart = 0;
    bool partial = false; // type="partial"
};

// Reads the entries in file order. Fails with a message when the file is missing or malformed,
// or an entry's reference cannot be read or names a book outside books.
bool ReadVerseMap(const std::filesystem::path& file, std::span<const BookInfo> books,
                  std::vector<VerseMapEntry>& out, std::string& error);

} // namespace tavlon::corpus_tool
