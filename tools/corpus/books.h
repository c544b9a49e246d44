#pragma once
// The 39 books of the Hebrew Bible in the corpus order (book number = position + 1), with the
// name of each book's file in the morphhb package and its name in the SWORD KJV export.

#include <span>
#include <string_view>

namespace tavlon::corpus_tool {

struct BookInfo {
    std::string_view osis;    // "1Sam": the WLC file name (without .xml) and the OSIS book id
    std::string_view kjvName; // "I Samuel": the book as mod2imp names it
};

std::span<const BookInfo> StandardBooks();

// Position of the book in books, or -1.
int FindBookByOsis(std::span<const BookInfo> books, std::string_view osis);
int FindBookByKjvName(std::span<const BookInfo> books, std::string_view kjvName);

} // namespace tavlon::corpus_tool
