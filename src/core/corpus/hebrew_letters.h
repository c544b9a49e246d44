#pragma once
// Hebrew letters in memory are Windows-1255 bytes, 0xE0 (aleph) to 0xFA (tav), five of them
// final forms. The letter streams (.dat) hold the regular form's code & 0x3F with two flag bits.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavlon {

inline constexpr std::uint8_t kAleph = 0xE0;
inline constexpr std::uint8_t kTav = 0xFA;

// Flag bits of a letter stream byte.
inline constexpr std::uint8_t kWordStartBit = 0x80;
inline constexpr std::uint8_t kVerseStartBit = 0x40; // Tanach.dat only
inline constexpr std::uint8_t kStreamLetterMask = 0x3F;

inline bool IsHebrewLetter(std::uint8_t c) {
    return c >= kAleph && c <= kTav;
}
// 0xEA, 0xED, 0xEF, 0xF3, 0xF5: final kaf, mem, nun, pe, tsadi.
bool IsFinalForm(std::uint8_t c);
// Kaf, mem, nun, pe and tsadi have a final form; it is the code just below the regular one.
bool HasFinalForm(std::uint8_t c);
inline std::uint8_t FinalFormOf(std::uint8_t c) {
    return HasFinalForm(c) ? c - 1 : c;
}
inline std::uint8_t RegularFormOf(std::uint8_t c) {
    return IsFinalForm(c) ? c + 1 : c;
}

// The Hebrew letter (regular form) of a Tanach.dat byte, whatever its flags.
inline std::uint8_t StreamByteToHebrew(std::uint8_t b) {
    return b | 0xC0;
}

// Hebrew literals built into the program are spelled with the keys of the standard Hebrew
// keyboard layout ("crtah," is Genesis); this turns them into Windows-1255 letters. Bytes
// that are not letter keys pass through unchanged.
std::string KeyboardToHebrew(std::string_view keys);

// Reverses the bytes: logical (reading) order to drawing order and back.
std::string ReverseString(std::string_view s);

// Prepares typed Hebrew for comparison with Tanach.dat: keeps only the letters 0xE0-0xFA
// (and spaces when keepSpaces) and turns final forms into regular forms.
std::string FoldFinals(std::string_view hebrew, bool keepSpaces = false);

// Windows-1255 text to UTF-8: Hebrew letters become U+05D0..U+05EA, ASCII stays, any other
// byte becomes U+FFFD.
std::string HebrewToUtf8(std::string_view windows1255);

// UTF-8 to Windows-1255: Hebrew letters U+05D0..U+05EA and ASCII are kept; vowel points and
// cantillation marks (U+0591..U+05C7) are dropped and a maqqef becomes a space. Returns false,
// with the text converted so far, on malformed UTF-8 or a character that has no place in
// Hebrew search text.
bool Utf8ToHebrew(std::string_view utf8, std::string& windows1255);

} // namespace tavlon
