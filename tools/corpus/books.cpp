/*
 * Holds the fixed table of the 39 books and finds a book in any span of BookInfo by either of its
 * names. The lookups scan linearly and the first exact match wins. They return zero-based
 * positions in the span they are given, so they work the same on a shorter table.
 */
#include "books.h"

#include <array>

namespace tavlon::corpus_tool {

namespace {

// Order matters: a book's position here is its book index throughout the build, and the corpus
// index stores that position plus one.
constexpr std::array<BookInfo, 39> kBooks{{
    {"Gen", "Genesis"},    {"Exod", "Exodus"},       {"Lev", "Leviticus"},
    {"Num", "Numbers"},    {"Deut", "Deuteronomy"},  {"Josh", "Joshua"},
    {"Judg", "Judges"},    {"1Sam", "I Samuel"},     {"2Sam", "II Samuel"},
    {"1Kgs", "I Kings"},   {"2Kgs", "II Kings"},     {"Isa", "Isaiah"},
    {"Jer", "Jeremiah"},   {"Ezek", "Ezekiel"},      {"Hos", "Hosea"},
    {"Joel", "Joel"},      {"Amos", "Amos"},         {"Obad", "Obadiah"},
    {"Jonah", "Jonah"},    {"Mic", "Micah"},         {"Nah", "Nahum"},
    {"Hab", "Habakkuk"},   {"Zeph", "Zephaniah"},    {"Hag", "Haggai"},
    {"Zech", "Zechariah"}, {"Mal", "Malachi"},       {"Ps", "Psalms"},
    {"Prov", "Proverbs"},  {"Job", "Job"},           {"Song", "Song of Solomon"},
    {"Ruth", "Ruth"},      {"Lam", "Lamentations"},  {"Eccl", "Ecclesiastes"},
    {"Esth", "Esther"},    {"Dan", "Daniel"},        {"Ezra", "Ezra"},
    {"Neh", "Nehemiah"},   {"1Chr", "I Chronicles"}, {"2Chr", "II Chronicles"},
}};

} // namespace

std::span<const BookInfo> StandardBooks() {
    return kBooks;
}

// Comparison is exact and case-sensitive. The result is -1 when nothing matches, so callers must
// check it before indexing books.
int FindBookByOsis(std::span<const BookInfo> books, std::string_view osis) {
    for (std::size_t i = 0; i < books.size(); ++i)
        if (books[i].osis == osis)
            return static_cast<int>(i);
    return -1;
}

int FindBookByKjvName(std::span<const BookInfo> books, std::string_view kjvName) {
    for (std::size_t i = 0; i < books.size(); ++i)
        if (books[i].kjvName == kjvName)
            return static_cast<int>(i);
    return -1;
}

} // namespace tavlon::corpus_tool
