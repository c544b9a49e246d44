/*
 * Checks the conversion between single-byte code-page text and UTF-8 in both directions, with the
 * code page chosen on each call by a character-set number. Each sample line is kept as pairs of a
 * byte and its character, so one table gives both the byte input and the UTF-8 it must produce,
 * and the way back is checked against the same bytes. Further tests cover bytes with no character,
 * a zero byte, and UTF-8 the target code page cannot hold, which comes back as no value rather
 * than as a partial string.
 */
#include "import/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tavlon {
namespace {

constexpr std::uint8_t kAnsi = 0;
constexpr std::uint8_t kGreek = 161;
constexpr std::uint8_t kHebrew = 177;

// Encodes one character as UTF-8 in one to three bytes, which covers every character these tests
// use, since all of them lie below U+10000. For U+05D0: 0x5D0 >> 6 is 0x17, giving the byte 0xD7,
// and 0x5D0 & 0x3F is 0x10, giving 0x90.
std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

struct Line {
    const char* name;
    std::uint8_t charSet;
    std::vector<std::pair<unsigned char, char32_t>> chars; // code page byte, the character
};

// A line of each language in its code page. The Hebrew one is pointed (letters carry dagesh,
// vowels and a shin dot) and ends on a letter, which glibc's converter holds back longest.
const std::vector<Line>& Lines() {
    // Built once on the first call and returned by reference, so every test loop reads the same
    // table.
    static const std::vector<Line> lines = {
        {"HebrewPointed", kHebrew, {{0xE1, U'\u05D1'}, {0xCC, U'\u05BC'}, {0xC0, U'\u05B0'},
                                    {0xF8, U'\u05E8'}, {0xC5, U'\u05B5'}, {0xE0, U'\u05D0'},
                                    {0xF9, U'\u05E9'}, {0xD1, U'\u05C1'}, {0xC4, U'\u05B4'},
                                    {0xE9, U'\u05D9'}, {0xFA, U'\u05EA'}, {' ', U' '},
                                    {0xE1, U'\u05D1'}, {0xCC, U'\u05BC'}, {0xC8, U'\u05B8'},
                                    {0xF8, U'\u05E8'}, {0xC8, U'\u05B8'}, {0xE0, U'\u05D0'},
                                    {'.', U'.'},       {0xEA, U'\u05DA'}, {0xF2, U'\u05E2'}}},
        {"HebrewUnpointed",
         kHebrew,
         {{0xF9, U'\u05E9'}, {0xEC, U'\u05DC'}, {0xE5, U'\u05D5'}, {0xED, U'\u05DD'}}},
        {"Greek",
         kGreek,
         {{0xCB, U'\u039B'},
          {0xFC, U'\u03CC'},
          {0xE3, U'\u03B3'},
          {0xEF, U'\u03BF'},
          {0xF2, U'\u03C2'},
          {' ', U' '},
          {0xE1, U'\u03B1'}}},
        {"Latin1",
         kAnsi,
         {{'c', U'c'},
          {'a', U'a'},
          {'f', U'f'},
          {0xE9, U'\u00E9'},
          {' ', U' '},
          {0x80, U'\u20AC'},
          {0xFC, U'\u00FC'}}},
    };
    return lines;
}

TEST(CodePage, LinesComeOutWholeAndInOrderAndGoBack) {
    for (const Line& line : Lines()) {
        SCOPED_TRACE(line.name);
        std::string bytes;
        std::string expected;
        for (const auto& [byte, c] : line.chars) {
            bytes += static_cast<char>(byte);
            expected += Utf8(c);
        }
        EXPECT_EQ(CodePageToUtf8(bytes, line.charSet), expected);
        // Utf8ToCodePage yields std::nullopt when it cannot convert, so the expected bytes are
        // wrapped in an optional to compare.
        EXPECT_EQ(Utf8ToCodePage(expected, line.charSet), std::optional<std::string>(bytes));
        // A letter alone, the last of a text, comes out too.
        const std::string last(1, static_cast<char>(line.chars.back().first));
        EXPECT_EQ(CodePageToUtf8(last, line.charSet), Utf8(line.chars.back().second));
    }
}

TEST(CodePage, UnassignedAndZeroBytesCostOnlyThemselves) {
    // 0xFB is not assigned in Windows-1255, 0xAA not in Windows-1253.
    EXPECT_EQ(CodePageToUtf8(std::string("\xE0\xFB\xE1", 3), kHebrew),
              Utf8(U'\u05D0') + "\xEF\xBF\xBD" + Utf8(U'\u05D1'));
    EXPECT_EQ(CodePageToUtf8(std::string("\xE1\xAA\xE2", 3), kGreek),
              Utf8(U'\u03B1') + "\xEF\xBF\xBD" + Utf8(U'\u03B2'));
    // A zero byte becomes a space rather than ending the text, so the letter after it still comes
    // out.
    EXPECT_EQ(CodePageToUtf8(std::string("a\0\xE0", 3), kHebrew), "a " + Utf8(U'\u05D0'));
}

TEST(CodePage, TextTheCodePageCannotHoldIsRefused) {
    EXPECT_EQ(Utf8ToCodePage(Utf8(U'\u03A9'), kHebrew), std::nullopt);
    EXPECT_EQ(Utf8ToCodePage(Utf8(U'\u05D0'), kGreek), std::nullopt);
    EXPECT_EQ(Utf8ToCodePage("\xC3", kAnsi), std::nullopt); // cut UTF-8 sequence
    // Empty input is a success with an empty string, not a refusal.
    EXPECT_EQ(Utf8ToCodePage("", kHebrew), std::optional<std::string>(""));
}

} // namespace
} // namespace tavlon
