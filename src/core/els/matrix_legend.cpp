/*
 * Turns a search result into a MatrixLegend and then into text: one line per word, a summary of
 * the rectangle, the window title, and the placing of legend entries in rows. LegendOfResult is
 * the only function that reads the result; every other function works from the legend it returns.
 * FlowLegend and LegendRows place entries by their widths alone.
 */
#include "els/matrix_legend.h"

#include "base/count_text.h"

#include <cmath>
#include <cstdio>

namespace tavlon {

MatrixLegend LegendOfResult(const ElsResult& result, std::span<const std::string> wordTexts,
                            const PlaceOfLetter& placeOf, std::string range) {
    MatrixLegend legend;
    legend.rowWidth = result.rowWidth;
    legend.columns = result.width;
    legend.rows = result.height;
    // Proximity is the diagonal of the rectangle in letters: a 4 x 3 result gives sqrt(16 + 9) =
    // 5.00.
    legend.proximity =
        std::sqrt(double(result.width) * result.width + double(result.height) * result.height);
    legend.range = std::move(range);
    // Without a placeOf, the matrix place and every word's start stay empty.
    if (placeOf)
        legend.place = placeOf(result.topLeft);
    for (std::size_t i = 0; i < result.occurrences.size(); ++i) {
        const Occurrence& o = result.occurrences[i];
        MatrixLegendWord word;
        // Occurrences beyond wordTexts get no text and are shown by their skip and place alone.
        if (i < wordTexts.size())
            word.text = wordTexts[i];
        word.colour = o.colour;
        word.skip = o.reversed ? -std::int64_t(o.skip) : std::int64_t(o.skip);
        // A word read backwards begins at the far end of its letters.
        const std::uint64_t first =
            o.reversed && o.length > 0 ? o.start + std::uint64_t(o.length - 1) * o.skip : o.start;
        // placeOf takes a 32-bit position, so a first letter beyond that range keeps an empty
        // start.
        if (placeOf && first <= 0xFFFFFFFFu)
            word.start = placeOf(static_cast<std::uint32_t>(first));
        legend.words.push_back(std::move(word));
    }
    return legend;
}

std::string LegendWordDetails(const MatrixLegendWord& word) {
    std::string text = "skip " + std::to_string(word.skip);
    if (!word.start.empty())
        text += ", " + word.start;
    return text;
}

std::string LegendWordText(const MatrixLegendWord& word) {
    return (word.text.empty() ? std::string() : word.text + ": ") + LegendWordDetails(word);
}

std::string LetterPlaceText(const std::string& place, std::int64_t position) {
    // Positions count from 0 but are shown from 1: position 61234 reads "letter 61,235 of the
    // text".
    const std::string letter = "letter " + GroupedNumber(position + 1) + " of the text";
    return place.empty() ? letter : place + ", " + letter;
}

std::vector<std::string> LegendSummaryParts(const MatrixLegend& legend) {
    char proximity[32];
    std::snprintf(proximity, sizeof proximity, "%.2f", legend.proximity);
    std::vector<std::string> parts = {"Row width " + std::to_string(legend.rowWidth),
                                      std::to_string(legend.columns) + " x " +
                                          std::to_string(legend.rows) + " letters",
                                      std::string("proximity ") + proximity};
    if (!legend.range.empty())
        parts.push_back(legend.range);
    // Every part but the last gets a trailing comma, so the parts read as one list whether joined
    // on a line or set on rows of their own.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        parts[i] += ',';
    return parts;
}

std::string LegendSummary(const MatrixLegend& legend) {
    std::string text;
    for (const std::string& part : LegendSummaryParts(legend))
        text += (text.empty() ? "" : " ") + part;
    return text;
}

std::string MatrixTitle(const MatrixLegend& legend, std::size_t maxWords) {
    std::string title = "ELS Matrix";
    std::string words;
    for (std::size_t i = 0; i < legend.words.size(); ++i) {
        // With maxWords 4 and six words, the first four are shown and then " ...".
        if (i == maxWords) {
            words += " ...";
            break;
        }
        if (!words.empty())
            words += ' ';
        words += legend.words[i].text;
    }
    if (!words.empty())
        title += ": " + words;
    if (!legend.place.empty())
        title += (words.empty() ? ": " : ", ") + legend.place;
    return title;
}

std::vector<LegendPlacement> FlowLegend(std::span<const int> entryWidths, int width, int gap) {
    std::vector<LegendPlacement> placements;
    placements.reserve(entryWidths.size());
    int row = 0;
    int offset = 0;
    for (const int entry : entryWidths) {
        // A new row starts only when the row already holds an entry, so an entry wider than the
        // width still goes on an empty row. Example: widths 60 and 50, width 100, gap 10: the
        // first sits at 0, the offset becomes 70, and 70 + 50 > 100 puts the second at row 1,
        // offset 0.
        if (offset > 0 && offset + entry > width) {
            ++row;
            offset = 0;
        }
        placements.push_back({row, offset});
        offset += entry + gap;
    }
    return placements;
}

int LegendRows(std::span<const LegendPlacement> placements) {
    // Rows only grow in FlowLegend, so the last placement holds the highest row.
    return placements.empty() ? 0 : placements.back().row + 1;
}

} // namespace tavlon
