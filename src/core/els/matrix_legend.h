#pragma once
// What a code matrix shows, in words: each word in its colour with its skip and the place its
// first letter stands, the matrix's row width, size and proximity, and the range searched. The
// matrix window shows it under the letters and names its title after it; print, pictures and
// `tavlon-cli els --picture` put the same lines under the page's heading.

#include "els/els_result.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tavlon {

struct MatrixLegendWord {
    std::string text;         // UTF-8, in reading order
    std::uint32_t colour = 0; // 0x00BBGGRR
    std::int64_t skip = 0;    // negative when the word reads backwards in the text
    std::string start;        // where its first letter (in reading order) stands: "Genesis 1:1"

    bool operator==(const MatrixLegendWord&) const = default;
};

struct MatrixLegend {
    std::vector<MatrixLegendWord> words; // in the result's word order
    int rowWidth = 0;
    int columns = 0;
    int rows = 0;
    double proximity = 0.0;
    std::string place; // where the matrix's top-left letter stands
    std::string range; // the range of the text searched

    bool Empty() const { return words.empty(); }
    bool operator==(const MatrixLegend&) const = default;
};

// The place of a text position ("Genesis 21:2", "line 12"); empty when it cannot be placed.
using PlaceOfLetter = std::function<std::string(std::uint32_t position)>;

// The legend of a result whose words (UTF-8, reading order) are wordTexts, in word order; a
// word without a text is shown by its skip and place alone.
MatrixLegend LegendOfResult(const ElsResult& result, std::span<const std::string> wordTexts,
                            const PlaceOfLetter& placeOf, std::string range);

// "תורה: skip -50, Genesis 1:1"
std::string LegendWordText(const MatrixLegendWord& word);
// What follows the word: "skip -50, Genesis 1:1".
std::string LegendWordDetails(const MatrixLegendWord& word);
// "Row width 50, 4 x 3 letters, proximity 5.00, All the Torah"
std::string LegendSummary(const MatrixLegend& legend);
// The same in parts that may stand on rows of their own: "Row width 50,", "4 x 3 letters,",
// "proximity 5.00,", "All the Torah".
std::vector<std::string> LegendSummaryParts(const MatrixLegend& legend);
// The matrix window's title: "ELS Matrix: תורה משה, Genesis 21:2"; words that do not fit in
// about maxWords are left out with "...".
std::string MatrixTitle(const MatrixLegend& legend, std::size_t maxWords = 4);

// Where the entries of a legend go when they flow in rows across a width: each entry's row and
// its distance from the start edge (left, or right for a right-to-left page). An entry wider
// than the width gets a row of its own.
struct LegendPlacement {
    int row = 0;
    int offset = 0;

    bool operator==(const LegendPlacement&) const = default;
};
std::vector<LegendPlacement> FlowLegend(std::span<const int> entryWidths, int width, int gap);
// What hovering a letter says: "Genesis 21:2, letter 61,235 of the text" (letters counted from
// 1); the letter alone when it has no place.
std::string LetterPlaceText(const std::string& place, std::int64_t position);

// How many rows the placements take.
int LegendRows(std::span<const LegendPlacement> placements);

} // namespace tavlon
