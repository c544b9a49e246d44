#include "text_search/divine_names.h"

#include "corpus/hebrew_letters.h"

namespace tavlon {

const std::array<DivineNamePattern, 6>& DivineNamePatterns() {
    // The Hebrew ones are spelled in keyboard keys, already in drawing order; the blanks say
    // where a word must begin or end.
    static const std::array<DivineNamePattern, 6> patterns = {{
        {KeyboardToHebrew(" ohvkt "), 4}, // the lamed
        {KeyboardToHebrew(" vuvh "), 4},  // the yod
        {KeyboardToHebrew(" hh "), 2},    // the yod read first
        {" God ", 2},                     // the o
        {KeyboardToHebrew(" ohvkt"), 1},  // the final mem
        {KeyboardToHebrew(" vuvh"), 2},   // the vav
    }};
    return patterns;
}

std::string HyphenateDivineNames(std::string_view line) {
    // Blanks at both ends let a name at the edge of the line count as a whole word.
    std::string padded;
    padded.reserve(line.size() + 2);
    padded.push_back(' ');
    padded.append(line);
    padded.push_back(' ');
    // Every occurrence of a pattern is hyphenated before the next pattern is looked for. A
    // word ending in a name also matches as that name standing alone, so the whole-word
    // patterns must run out first: otherwise a second whole-word name on a line would lose its
    // last letter instead of the one its own pattern names. A hyphen is in no pattern, so each
    // replacement removes its match and the loops end.
    for (const DivineNamePattern& pattern : DivineNamePatterns()) {
        for (std::size_t at = padded.find(pattern.text); at != std::string::npos;
             at = padded.find(pattern.text, at)) {
            padded[at + pattern.replaced] = '-';
        }
    }
    return padded.substr(1, padded.size() - 2);
}

} // namespace tavlon
