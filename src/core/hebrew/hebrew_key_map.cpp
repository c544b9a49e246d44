/*
 * Builds, once, the 256-entry map from typed codes to Hebrew letters by passing each ASCII key
 * through KeyboardToHebrew and keeping only results that are Hebrew letters. Unicode Hebrew
 * letters are mapped by offset instead.
 */
#include "hebrew/hebrew_key_map.h"

#include "corpus/hebrew_letters.h"

#include <string>

namespace tavlon {

namespace {

KeyMap MakeHebrewKeyMap() {
    KeyMap map;
    // Codes 128 to 255 are never visited, so they stay spaces.
    map.fill(' ');
    // The same keys as the Hebrew literals built into the program.
    for (int c = 0; c < 128; ++c) {
        const std::string letter = KeyboardToHebrew(std::string(1, static_cast<char>(c)));
        const auto code = static_cast<std::uint8_t>(letter[0]);
        if (IsHebrewLetter(code))
            map[c] = code;
    }
    return map;
}

} // namespace

const KeyMap& HebrewKeyMap() {
    // The local static is built on the first call, and C++ makes that initialization thread-safe.
    static const KeyMap map = MakeHebrewKeyMap();
    return map;
}

std::optional<std::uint8_t> HebrewLayoutLetter(char32_t ch) {
    if (ch < 0x5D0 || ch > 0x5EA)
        return std::nullopt;
    // The offset keeps alphabet order, so U+05D1 gives kAleph + 1.
    return static_cast<std::uint8_t>(kAleph + (ch - 0x5D0));
}

} // namespace tavlon
