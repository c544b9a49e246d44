#pragma once
// A small corpus in the layout of the real one, for tests that need whole files.

#include <filesystem>
#include <string>
#include <vector>

namespace tavlon::test {

struct MiniVerse {
    int book, chapter, verse;
    std::string hebrewKeys; // KeyboardHebrew words separated by spaces ("crtah, crt")
    std::string english;    // words separated by spaces
};

// Stream bytes of the Hebrew words (finals folded; word-start bits; verse-start bit on the
// first letter) and of the English words (word-start bits, no spaces).
std::string HebrewStream(const std::string& hebrewKeys, bool verseStart);
std::string EnglishStream(const std::string& english);

// Writes Tanach.dat/.idx and Bible.dat/.idx for the verses into dir.
void WriteMiniCorpus(const std::filesystem::path& dir, const std::vector<MiniVerse>& verses);

// Three verses over two books: enough to see verse and book boundaries.
std::vector<MiniVerse> SampleVerses();

} // namespace tavlon::test
