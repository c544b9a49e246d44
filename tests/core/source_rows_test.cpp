/*
 * Tests for LayOutSourceRows, which turns source bytes into display rows from a start offset up to
 * a row limit. It breaks a line at its last space once the next letter would not fit, or at the
 * window's edge when a word has no space. It drops CR and empty lines, shows mapped bytes as their
 * mapped form and controls as spaces, and never parts a joining byte from the letter before it. A
 * row's flag is true when a line break in the source followed it.
 */
#include "import/source_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlon {
namespace {

// Rows of a source with a window of width bytes; '^' stands for a vowel point and 'x' is drawn
// as 'y'.
std::vector<SourceRow> Rows(const std::string& source, std::size_t width, int rows,
                            std::uint32_t start = 0) {
    SourceRowsInput input;
    input.byteAt = [&source](std::uint32_t p) {
        // The ternary yields an int, so past the source's end the reader gets -1 rather than a
        // byte value, and the empty-source and offset cases end there.
        return p < source.size() ? static_cast<std::uint8_t>(source[p]) : -1;
    };
    input.start = start;
    input.sourceMap['x'] = 'y';
    input.joinsPrevious['^'] = true;
    // Width here is counted in bytes, so each case's width is the longest row in bytes.
    input.fits = [width](std::string_view row) { return row.size() <= width; };
    input.rows = rows;
    return LayOutSourceRows(input);
}

TEST(SourceRows, WrapsLinesAndSeparatesThem) {
    struct Case {
        const char* name;
        std::string source;
        std::size_t width;
        int rows;
        std::vector<SourceRow> expected;
    };
    const std::vector<Case> cases = {
        {"wrap at the last space",
         "aaa bbb ccc dd\nee",
         8,
         20,
         {{"aaa bbb ", false}, {"ccc dd", true}, {"ee", false}}},
        {"CR LF and empty lines end one line",
         "a\r\n\r\n\nb\r\n",
         8,
         20,
         {{"a", true}, {"b", true}}},
        {"a word wider than the window is broken at its edge, once",
         "abcdefghij kl",
         4,
         20,
         {{"abcd", false}, {"efgh", false}, {"ij ", false}, {"kl", false}}},
        {"a point stays with its letter", "abc^d", 3, 20, {{"ab", false}, {"c^d", false}}},
        {"mapped, control and zero bytes", std::string("x\0x\tz", 5), 8, 20, {{"y y z", false}}},
        {"rows + 1 rows, a line's empty row counted",
         "a\nb\nc\nd",
         8,
         3,
         {{"a", true}, {"b", true}}},
        {"a wrapped line stops at the rows too",
         "aa bb cc dd",
         3,
         1,
         {{"aa ", false}, {"bb ", false}}},
        {"empty source", "", 8, 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rows(c.source, c.width, c.rows), c.expected);
    }
}

TEST(SourceRows, StartsAtTheGivenOffset) {
    // Offset 4 is the 't' of "two", so "one" is never laid out; the row keeps its true flag from
    // the trailing newline.
    EXPECT_EQ(Rows("one\ntwo three\n", 20, 10, 4), (std::vector<SourceRow>{{"two three", true}}));
    // Offset 3 equals the source's size, which leaves nothing to lay out.
    EXPECT_TRUE(Rows("one", 20, 10, 3).empty());
}

} // namespace
} // namespace tavlon
