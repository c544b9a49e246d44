#pragma once
// The rows of an imported text's source as its text view shows them: each source line
// word-wrapped to the window's width and followed by an empty row with a rule. Kept apart from
// the window so the wrapping can be tested without fonts.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

struct SourceRow {
    std::string bytes;     // in reading order, after the source map
    bool endsLine = false; // the last row of a source line: an empty row with a rule follows

    bool operator==(const SourceRow&) const = default;
};

struct SourceRowsInput {
    // The source byte at an offset; -1 past the end.
    std::function<int(std::uint32_t)> byteAt;
    std::uint32_t start = 0; // where the top row begins
    // Source byte -> byte drawn; 0 keeps the byte.
    std::array<std::uint8_t, 256> sourceMap{};
    // Drawn bytes that belong to the character before them (a vowel point after its letter): a
    // row never starts with one.
    std::array<bool, 256> joinsPrevious{};
    // Whether a row of these bytes fits the window's width.
    std::function<bool(std::string_view)> fits;
    // Rows to fill; a line's empty row counts as a row.
    int rows = 0;
};

// Wraps at the last space that lets a row fit; a word wider than the window is broken at the
// window's edge. A carriage return, a line feed, or any run of them ends one line. A byte 0, a
// tab or another control byte is drawn as a space. Stops when rows + 1 rows are filled (the
// last one shows in part) or at the end of the source.
std::vector<SourceRow> LayOutSourceRows(const SourceRowsInput& input);

} // namespace tavlon
