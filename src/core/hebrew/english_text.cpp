/*
 * Converts one-byte Windows-1252 text to and from UTF-8 and folds its letter case. CodePointOf
 * routes only bytes 0x80 to 0x9F through kHighControls, and Utf8ToEnglish inverts it with a range
 * test and then a search of that table. LowerCaseOf serves FoldEnglishCase only.
 */
#include "hebrew/english_text.h"

#include "base/utf8.h"

#include <array>
#include <cstdint>

namespace tavlon {

namespace {

// 0x80-0x9F; the five codes that Windows-1252 leaves undefined map to the C1 controls of the
// same value, as Windows converts them.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t CodePointOf(std::uint8_t b) {
    // Outside 0x80 to 0x9F, a Windows-1252 byte equals its Unicode code point.
    return b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char32_t(b);
}

std::uint8_t LowerCaseOf(std::uint8_t b) {
    // 0xD7 is the multiplication sign, not a capital, so it keeps its value.
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
        return b + 0x20;
    switch (b) {
    case 0x8A: // S caron
    case 0x8C: // OE
    case 0x8E: // Z caron
        // For example, 0x8A becomes 0x9A.
        return b + 0x10;
    case 0x9F: // Y diaeresis
        return 0xFF;
    }
    return b;
}

} // namespace

std::string EnglishToUtf8(std::string_view windows1252) {
    std::string out;
    out.reserve(windows1252.size());
    for (char c : windows1252)
        AppendUtf8(out, CodePointOf(static_cast<std::uint8_t>(c)));
    return out;
}

std::string Utf8ToEnglish(std::string_view utf8) {
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = NextCodePoint(utf8, pos);
        char byte = '?';
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            byte = static_cast<char>(cp);
        } else {
            // The 32-entry table is searched linearly, so a C1 control it holds maps back to its
            // own byte (U+0081 gives 0x81), and any code point it lacks stays "?".
            for (std::size_t i = 0; i < kHighControls.size(); ++i)
                if (kHighControls[i] == cp)
                    byte = static_cast<char>(0x80 + i);
        }
        out.push_back(byte);
    }
    return out;
}

std::string FoldEnglishCase(std::string_view windows1252) {
    std::string out(windows1252);
    for (char& c : out)
        c = static_cast<char>(LowerCaseOf(static_cast<std::uint8_t>(c)));
    return out;
}

} // namespace tavlon
