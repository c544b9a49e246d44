#pragma once
// Reads the KJV from the text mod2imp prints: "$$$Book C:V" lines, each followed by the verse's
// OSIS markup.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "books.h"
#include "verse_ref.h"

namespace tavlon::corpus_tool {

struct KjvVerse {
    VerseRef ref;
    std::vector<std::string> title; // words of a canonical psalm title, kept apart from the body
    std::vector<std::string> body;
};

struct KjvText {
    std::vector<KjvVerse> verses; // in the order of the export
    int droppedNonAscii = 0;
    int strayMarkup = 0;
};

// Keeps the verses of the books in `books` (the New Testament and headings, chapter 0 or
// verse 0, are skipped). Fails with a message when a key of a known book cannot be read, a
// verse repeats, or a book has no verse at all.
bool ParseImp(std::string_view imp, std::span<const BookInfo> books, KjvText& out,
              std::string& error);

} // namespace tavlon::corpus_tool
