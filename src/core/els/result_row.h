#pragma once
// One ELS result as the result list shows it: the texts of its four columns and the record the
// list sorts by. The list, the reports and the command line all format results here, so a
// report always says what the list says.

#include "els/els_result.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

// What a click on a column header sorts by.
struct ElsSortRecord {
    int index = 0;              // the result's position in arrival order
    std::uint32_t position = 0; // of its top-left letter in the text
    double proximity = 0.0;     // sqrt(width^2 + height^2), unrounded
    int rowWidth = 0;
    int signedSkip = 0;     // one word: its skip, negative when reversed; several words: 0
    std::vector<int> skips; // every word's skip in word order, negative when reversed

    bool operator==(const ElsSortRecord&) const = default;
};

struct ElsResultRow {
    std::string location;  // the result's location text
    std::string proximity; // "%.2f (%d x %d)" with the proximity, width and height
    std::string line;      // the row width
    std::string skips;     // each occurrence's skip, "-" when reversed, joined by ","
    ElsSortRecord sort;

    bool operator==(const ElsResultRow&) const = default;
};

inline constexpr std::array<std::string_view, 4> kElsResultColumns = {"Location", "Proximity",
                                                                      "Line", "Skips"};

// index is the result's position in the order the engine reported it.
ElsResultRow FormatElsResultRow(const ElsResult& result, int index);

// Ascending order by column 0 (place in the text), 1 (proximity), 2 (row width) or 3 (the
// signed skips, word by word); equal keys keep arrival order, so a sort gives the same list
// whatever order it started from. Descending is the same order backwards.
bool ElsRowBefore(const ElsSortRecord& a, const ElsSortRecord& b, int column);
void SortElsResultRows(std::vector<ElsResultRow>& rows, int column, bool descending = false);

} // namespace tavlon
