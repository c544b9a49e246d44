#pragma once
// What the search window shows of a finished significance test, computed here so that the chart
// widget only draws: the histogram of the controls' best proximities with the real value placed
// on it, the sentence that says what p means, and the numbers as the window writes them.

#include "significance/significance_run.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlon {

inline constexpr int kDefaultChartBins = 20;

// Bars from left to right: the bins of proximity, then, when shown, one bar of the controls
// that found no result at all (the least compact outcome).
struct SignificanceHistogram {
    double binWidth = 1.0;
    std::vector<double> edges; // counts.size() + 1 of them: bin i holds [edges[i], edges[i + 1])
    std::vector<int> counts;
    int noResult = 0;           // controls without a result
    bool noResultBar = false;   // shown when a control or the real search found none
    std::optional<double> real; // the real best proximity; nothing when the search found none
    int realBar = 0;            // the bar that holds the real value
    // Where the real value's line goes, in bar widths from the left edge of the first bar.
    double realOffset = 0.0;

    int Bars() const { return static_cast<int>(counts.size()) + (noResultBar ? 1 : 0); }
    int NoResultIndex() const { return static_cast<int>(counts.size()); }
    int MaxCount() const;
};

// The histogram of result's controls: at most about maxBins bins of equal width 0.5, 1, 2 or 5
// times a power of ten, edges on multiples of that width, spanning the controls' bests and the
// real best.
SignificanceHistogram HistogramOf(const SignificanceResult& result,
                                  int maxBins = kDefaultChartBins);

// The ticks of the count axis: 0 and equal steps of 1, 2 or 5 times a power of ten, about
// five of them, the last at or above maxCount.
std::vector<int> CountTicks(int maxCount);

// A number of the chart or the answer with '.' whatever the locale: a bin edge or a proximity
// with at most two decimals and no trailing zeros ("2", "2.5", "3.61").
std::string ShortNumber(double value);
// A proximity as the result list writes it ("3.61"), or "none".
std::string ProximityText(const std::optional<std::uint64_t>& squared);
// p with two significant digits, without an exponent or trailing zeros ("0.013", "0.001", "1").
std::string PText(double p);

// One sentence that says what k, N and p of a finished run mean for the user's matrix.
std::string SignificanceSentence(const SignificanceResult& result);

// The progress line of a running test: controls done of N and the best so far as a proximity.
std::string SignificanceProgressText(int done, int controls, std::uint64_t bestSoFar);

} // namespace tavlon
