#pragma once
// Reads the Hebrew text of one book from its morphhb OSIS file.

#include <filesystem>
#include <string>
#include <vector>

#include "books.h"
#include "verse_ref.h"

namespace tavlon::corpus_tool {

// Bits of a Tanach.dat byte besides the letter code in bits 0-5.
inline constexpr unsigned char kWordStartBit = 0x80;
inline constexpr unsigned char kVerseStartBit = 0x40;

struct HebrewVerse {
    VerseRef ref;
    std::string letters; // one Tanach.dat byte per letter, word and verse bits already set
};

// The Tanach.dat letter code (Windows-1255 code & 0x3F, final forms folded to the regular
// form) of a Hebrew consonant, or 0 for anything else (points, accents, punctuation).
unsigned char HebrewLetterCode(char32_t cp);

// Appends the verses of book number `book` (a position in books) found in file, in document
// order. Fails with a message naming the file when it is missing or malformed, when a verse
// belongs to another book or is out of order, or when the book has no verses.
bool ReadWlcBook(const std::filesystem::path& file, int book, std::span<const BookInfo> books,
                 std::vector<HebrewVerse>& out, std::string& error);

} // namespace tavlon::corpus_tool
