#pragma once
// Turns one verse of the SWORD KJV export (OSIS markup on one line) into plain ASCII words.

#include <string>
#include <string_view>
#include <vector>

namespace tavlon::corpus_tool {

struct CleanVerse {
    std::string title; // the canonical title (a psalm's superscription), kept apart
    std::string body;
    int droppedNonAscii = 0; // characters with no ASCII form, dropped
    int strayMarkup = 0;     // end tags without a start and leftover USFM markers in the kept text
};

// Drops all markup, notes with their content and non-canonical titles with their content
// (the acrostic headings of Psalm 119). Maps typographic quotes and dashes to ASCII and drops
// the pilcrow. Whitespace is collapsed to single spaces, with none at either end.
CleanVerse CleanVerseMarkup(std::string_view markup);

// Whitespace-separated tokens; punctuation stays attached to its word.
std::vector<std::string> SplitWords(std::string_view text);

} // namespace tavlon::corpus_tool
