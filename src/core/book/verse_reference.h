#pragma once
// A place typed by a reader: "Exod 20:3", "Exodus 20", "1 Sam 3", "שמות כ ג", "2 20 3" (book
// number, chapter, verse). English names, their usual abbreviations and Hebrew names are taken;
// chapters and verses in digits or Hebrew-letter numerals. Whether the book has that chapter
// and verse is for the verse index to say (BookViewModel::FindReference).

#include <string>
#include <string_view>

namespace tavlon {

struct VerseReference {
    int book = -1;   // 0-based
    int chapter = 0; // 0: the book's start
    int verse = 0;   // 0: the chapter's start

    bool operator==(const VerseReference&) const = default;
};

// Reads text (UTF-8). False, with error a sentence for the user, when it names no book
// unambiguously or is not a book followed by at most a chapter and a verse.
[[nodiscard]] bool ParseVerseReference(std::string_view text, VerseReference& out,
                                       std::string& error);

// "Exodus 20:3", "Exodus 20" or "Exodus", in the program's English book names.
std::string FormatVerseReference(const VerseReference& ref);

} // namespace tavlon
