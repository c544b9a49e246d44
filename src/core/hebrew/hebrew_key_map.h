#pragma once
// A text field turns each typed character code 0-255 into a stored code through a key map. The
// Hebrew fields use the Latin keys of the standard Hebrew layout, so no Hebrew layout is needed
// in the operating system; one that is installed types Unicode letters, taken as the same
// Windows-1255 letters.

#include <array>
#include <cstdint>
#include <optional>

namespace tavlon {

using KeyMap = std::array<std::uint8_t, 256>;

// Letter keys (either case, and ";" ":" "." ">" "," "<") give the Windows-1255 letters 0xE0-0xFA;
// every other code, 128-255 included, gives a space.
const KeyMap& HebrewKeyMap();

// The Windows-1255 letter of a Unicode Hebrew letter U+05D0..U+05EA (finals included);
// nothing for any other character.
std::optional<std::uint8_t> HebrewLayoutLetter(char32_t ch);

} // namespace tavlon
