/*
 * Converts the program's Windows-1255 Hebrew bytes to and from other forms. It handles
 * keyboard-spelled literals through a constant 128-entry table built at compile time, folds final
 * forms for comparison, and converts to and from UTF-8. Every function works byte by byte or code
 * point by code point and keeps no state. The UTF-8 conversions rely on the 27 letter codes from
 * kAleph and the code points from U+05D0 running in the same order.
 */
#include "corpus/hebrew_letters.h"

#include "base/utf8.h"

#include <array>

namespace tavlon {

namespace {

// The table starts as the identity, so ASCII bytes that are not listed keys map to themselves. The
// i-th key of either row then becomes kAleph + i, so the first key of each row gives 0xE0.
constexpr std::array<std::uint8_t, 128> MakeKeyTable() {
    std::array<std::uint8_t, 128> table{};
    for (int i = 0; i < 128; ++i)
        table[i] = static_cast<std::uint8_t>(i);
    // Keys of the standard Hebrew layout, aleph (0xE0) to tav (0xFA).
    constexpr char lower[27] = {'t', 'c', 'd', 's', 'v', 'u', 'z', 'j', 'y',
                                'h', 'l', 'f', 'k', 'o', 'n', 'i', 'b', 'x',
                                'g', ';', 'p', '.', 'm', 'e', 'r', 'a', ','};
    constexpr char upper[27] = {'T', 'C', 'D', 'S', 'V', 'U', 'Z', 'J', 'Y',
                                'H', 'L', 'F', 'K', 'O', 'N', 'I', 'B', 'X',
                                'G', ':', 'P', '>', 'M', 'E', 'R', 'A', '<'};
    for (int i = 0; i < 27; ++i) {
        table[static_cast<unsigned char>(lower[i])] = static_cast<std::uint8_t>(kAleph + i);
        table[static_cast<unsigned char>(upper[i])] = static_cast<std::uint8_t>(kAleph + i);
    }
    return table;
}

constexpr auto kKeyTable = MakeKeyTable();

} // namespace

bool IsFinalForm(std::uint8_t c) {
    return c == 0xEA || c == 0xED || c == 0xEF || c == 0xF3 || c == 0xF5;
}

bool HasFinalForm(std::uint8_t c) {
    return c == 0xEB || c == 0xEE || c == 0xF0 || c == 0xF4 || c == 0xF6;
}

std::string KeyboardToHebrew(std::string_view keys) {
    std::string out(keys);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 128)
            c = static_cast<char>(kKeyTable[b]);
    }
    return out;
}

std::string ReverseString(std::string_view s) {
    return std::string(s.rbegin(), s.rend());
}

std::string FoldFinals(std::string_view hebrew, bool keepSpaces) {
    std::string out;
    out.reserve(hebrew.size());
    for (char c : hebrew) {
        const auto b = static_cast<std::uint8_t>(c);
        // Everything else is dropped, including spaces unless keepSpaces is set; a final mem,
        // 0xED, comes out as 0xEE.
        if (IsHebrewLetter(b))
            out.push_back(static_cast<char>(RegularFormOf(b)));
        else if (keepSpaces && c == ' ')
            out.push_back(' ');
    }
    return out;
}

std::string HebrewToUtf8(std::string_view windows1255) {
    std::string out;
    out.reserve(windows1255.size() * 2);
    for (char c : windows1255) {
        const auto b = static_cast<std::uint8_t>(c);
        // Letters map by their distance from kAleph: 0xE0 gives U+05D0 and 0xFA gives U+05EA.
        if (b < 0x80)
            out.push_back(c);
        else if (IsHebrewLetter(b))
            AppendUtf8(out, 0x5D0 + (b - kAleph));
        else
            AppendUtf8(out, 0xFFFD);
    }
    return out;
}

bool Utf8ToHebrew(std::string_view utf8, std::string& out) {
    out.clear();
    std::size_t i = 0;
    // The maqqef test has to come before the range test, since U+05BE lies inside U+0591..U+05C7
    // and would otherwise be dropped instead of splitting words.
    while (i < utf8.size()) {
        const char32_t cp = NextCodePoint(utf8, i); // malformed input gives U+FFFD: refused
        if (cp < 0x80)
            out.push_back(static_cast<char>(cp));
        else if (cp >= 0x5D0 && cp <= 0x5EA)
            out.push_back(static_cast<char>(kAleph + (cp - 0x5D0)));
        else if (cp == 0x5BE)
            out.push_back(' '); // maqqef joins words: a word boundary
        else if (cp >= 0x591 && cp <= 0x5C7)
            continue; // points, accents and verse marks are not letters
        else
            return false;
    }
    return true;
}

} // namespace tavlon
