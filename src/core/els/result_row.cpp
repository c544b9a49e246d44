/*
 * Turns an engine result into the list's column texts and a numeric sort record, then orders rows
 * by a chosen column. The texts are only shown; sorting reads just the record, with the arrival
 * index as the final key.
 */
#include "els/result_row.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace tavlon {

namespace {

// Two decimals with a '.' whatever the process locale: the gui runs under the user's locale,
// where printf would write a decimal comma.
std::string TwoDecimals(double value) {
    char buffer[64];
    // Fixed notation with two digits, so a proximity of 5 becomes "5.00".
    const auto done =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, done.ptr);
}

int ClampToInt(std::uint32_t value) {
    // Skips above INT_MAX become INT_MAX, so negating a reversed skip cannot overflow int.
    return static_cast<int>(std::min<std::uint32_t>(value, INT_MAX));
}

} // namespace

ElsResultRow FormatElsResultRow(const ElsResult& result, int index) {
    ElsResultRow row;
    const double w = result.width;
    const double h = result.height;
    // A 3 wide, 4 tall result gives 5, shown as "5.00 (3 x 4)".
    const double proximity = std::sqrt(w * w + h * h);

    row.location = result.location;
    row.proximity = TwoDecimals(proximity) + " (" + std::to_string(result.width) + " x " +
                    std::to_string(result.height) + ")";
    row.line = std::to_string(result.rowWidth);
    for (std::size_t i = 0; i < result.occurrences.size(); ++i) {
        const Occurrence& o = result.occurrences[i];
        if (i > 0)
            row.skips += ',';
        if (o.reversed)
            row.skips += '-';
        row.skips += std::to_string(o.skip);
        // A forward skip 12 then a reversed skip 7 give "12,-7" and {12, -7}, which column 3
        // compares element by element.
        row.sort.skips.push_back(o.reversed ? -ClampToInt(o.skip) : ClampToInt(o.skip));
    }

    row.sort.index = index;
    row.sort.position = result.topLeft;
    row.sort.proximity = proximity;
    row.sort.rowWidth = result.rowWidth;
    // Several-word results leave signedSkip at 0.
    if (result.occurrences.size() == 1) {
        const Occurrence& o = result.occurrences.front();
        row.sort.signedSkip = o.reversed ? -ClampToInt(o.skip) : ClampToInt(o.skip);
    }
    return row;
}

bool ElsRowBefore(const ElsSortRecord& a, const ElsSortRecord& b, int column) {
    switch (column) {
    case 0:
        if (a.position != b.position)
            return a.position < b.position;
        break;
    case 1:
        if (a.proximity != b.proximity)
            return a.proximity < b.proximity;
        break;
    case 2:
        if (a.rowWidth != b.rowWidth)
            return a.rowWidth < b.rowWidth;
        break;
    case 3:
        if (a.skips != b.skips)
            return a.skips < b.skips;
        break;
    default:
        break;
    }
    // Ties, and unknown columns, fall back to arrival order, so no two distinct results compare
    // equal.
    return a.index < b.index;
}

void SortElsResultRows(std::vector<ElsResultRow>& rows, int column, bool descending) {
    std::sort(rows.begin(), rows.end(),
              [column, descending](const ElsResultRow& a, const ElsResultRow& b) {
                  // Swapping the arguments reverses the tie-break too, so descending is exactly
                  // ascending backwards.
                  return descending ? ElsRowBefore(b.sort, a.sort, column)
                                    : ElsRowBefore(a.sort, b.sort, column);
              });
}

} // namespace tavlon
