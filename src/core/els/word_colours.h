#pragma once
// The colours a new search word is given. The fourteen colours of the word's colour choice
// are handed out in turn, those that tell apart best on white first (red, the colour a single
// word always had, leads), so that two words of a matrix never look alike unless the user
// makes them so. A word keeps whatever colour it was given or the user chose.

#include "els/search_word.h"

#include <array>
#include <cstdint>
#include <span>

namespace tavlon {

// The fourteen standard colours (0x00BBGGRR) in the order new words take them.
inline constexpr std::array<std::uint32_t, 14> kWordColourTurn = {
    0x0000FF, // red
    0xFF0000, // blue
    0x008000, // green
    0xFF00FF, // magenta
    0x808000, // teal
    0x000080, // maroon
    0x800080, // purple
    0x008080, // olive
    0x800000, // navy
    0x00FF00, // bright green
    0xFFFF00, // cyan
    0x00FFFF, // yellow
    0x808080, // grey
    0x000000, // black
};

// The colour for a word added after words: the first of the turn that none of them has, or,
// when all are taken, the turn's colour for the word's place in the list.
std::uint32_t NextWordColour(std::span<const SearchWord> words);

} // namespace tavlon
