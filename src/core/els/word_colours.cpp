/*
 * Picks a new word's colour from the fixed turn: the first colour no existing word uses, otherwise
 * cycling by the list's length.
 */
#include "els/word_colours.h"

#include <algorithm>

namespace tavlon {

std::uint32_t NextWordColour(std::span<const SearchWord> words) {
    for (const std::uint32_t colour : kWordColourTurn)
        if (std::none_of(words.begin(), words.end(),
                         [colour](const SearchWord& w) { return w.colour == colour; }))
            return colour;
    return kWordColourTurn[words.size() % kWordColourTurn.size()];
}

} // namespace tavlon
