#pragma once
// The seven gematria methods that turn a Hebrew string into a number, and Hebrew numerals.
// Strings are Windows-1255: only the letter codes 0xE0 (aleph) to 0xFA (tav) count, a final
// form counts as its regular form, every other byte is skipped. Pure functions, safe from any
// thread.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavlon {

// The calculator's numbers of the methods.
enum GematriaMethod : int {
    kGematriaAbsolute = 0,
    kGematriaReduced = 1,
    kGematriaIntegralReduced = 2, // the Absolute sum reduced to 1-9 as a whole
    kGematriaSquared = 3,
    kGematriaOrdinal = 4,
    kGematriaAtbash = 5,
    kGematriaAtbach = 6,
};

inline constexpr int kGematriaMethodCount = 7;

// Windows and reports list the methods in another order: the calculator number of each
// display index (Absolute, Reduced, Integral Reduced, Ordinal, Squared, Atbash, Atbach).
inline constexpr std::array<int, kGematriaMethodCount> kGematriaDisplayOrder = {0, 1, 2, 4,
                                                                                3, 5, 6};

// The calculator number of a display index; -1 outside 0-6.
int GematriaMethodOfDisplay(int displayIndex);
// The display index of a calculator number; -1 outside 0-6.
int GematriaDisplayOfMethod(int method);
// "Absolute", "Reduced", "IntegralReduced", "Ordinal", ...: the names reports print, by
// display index; empty outside 0-6.
std::string_view GematriaReportName(int displayIndex);
// "Absolute", "Reduced", "Integral Reduced", ...: the radio buttons' texts, by display index.
std::string_view GematriaButtonName(int displayIndex);

// What one letter adds by a method whose value is a plain sum (every method but Integral
// Reduced, which reduces the Absolute sum as a whole). letter is the Windows-1255 code;
// 0 for a byte that is not a letter and for an unknown method.
int GematriaLetterValue(int method, std::uint8_t letter);

// The value of a Windows-1255 string by a calculator number; 0 for an unknown method. Integral
// Reduced is 0 for an empty string and 1-9 otherwise, even for a string without letters.
int GematriaValue(std::string_view text, int method);

// The value of a Windows-1255 string by every method at once, by display index, so a window
// can show the whole row while the word is typed.
std::array<int, kGematriaMethodCount> GematriaValueRow(std::string_view text);

// The Hebrew numeral of 1-10000 as Windows-1255 letters in reading order: a thousands letter
// when above 999, then the largest letters first (no final forms; 15 and 16 are written
// tet-vav and tet-zayin), with no geresh or separator. Empty for 0 and above 10000.
std::string HebrewNumeral(unsigned number);

} // namespace tavlon
