#pragma once
// The book viewer never shows a name of God written out in full: one letter of it is drawn as
// '-' ("G-d"). The same routine serves both panes and the highlight search, so a highlighted
// word is compared with the line as it is drawn.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tavlon {

struct DivineNamePattern {
    std::string text;     // Windows-1255 in drawing order, or plain English
    std::size_t replaced; // the index in text that becomes '-'
};

// The six patterns in the order they are tried: the five-letter name as a word, the four-letter
// name as a word, yod-yod as a word, "God" as a word, then a word ending in the five-letter
// name and a word ending in the four-letter name.
const std::array<DivineNamePattern, 6>& DivineNamePatterns();

// The line (English, or Hebrew in drawing order) with every divine name hyphenated. The line
// keeps its length: only the replaced letters change.
std::string HyphenateDivineNames(std::string_view line);

} // namespace tavlon
