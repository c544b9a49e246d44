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
    std::string axisTitle; // under the bars: what each control's value is
    // What the chart shows, a line each: words, range, controls, the answer by its statistic.
    std::vector<std::string> caption;

    int Bars() const { return static_cast<int>(counts.size()) + (noResultBar ? 1 : 0); }
    int NoResultIndex() const { return static_cast<int>(counts.size()); }
    int MaxCount() const;
};

// The histogram of result's controls by one statistic: at most about maxBins bins of equal
// width 1, 2 or 5 times a power of ten (at least 0.5 for proximities, 1 for counts), edges on
// multiples of that width, spanning the controls' values and the real text's.
SignificanceHistogram
HistogramOf(const SignificanceResult& result,
            SignificanceStatistic statistic = SignificanceStatistic::kBestProximity,
            int maxBins = kDefaultChartBins);

// The ticks of the count axis: 0 and equal steps of 1, 2 or 5 times a power of ten, about
// five of them, the last at or above maxCount.
std::vector<int> CountTicks(int maxCount);

// A number of the chart or the answer with '.' whatever the locale: a bin edge or a proximity
// with at most two decimals and no trailing zeros ("2", "2.5", "3.61").
std::string ShortNumber(double value);
// A proximity as the result list writes it ("3.61"), or "none".
std::string ProximityText(const std::optional<std::uint64_t>& squared);
// p as every answer writes it (the window, the chart, the terminal, JSON): four decimals
// ("0.6040", "0.0010", "1.0000"), or two significant digits with an exponent below 0.0001
// ("9.9e-07"), with a point whatever the locale.
std::string PText(double p);

// What k, N and p of a finished run mean for the user's matrix by one statistic, in a sentence
// or two (the second when most controls tie the real best).
std::string
SignificanceSentence(const SignificanceResult& result,
                     SignificanceStatistic statistic = SignificanceStatistic::kBestProximity);

// "Best proximity" or "Matrices of proximity 4.47 or less".
std::string StatisticName(const SignificanceResult& result, SignificanceStatistic statistic);
// The answer by one statistic: "Best proximity: 4.47; k = 91 of N = 100 controls at least as
// compact, 91 tied the real text; p = 0.9109, mid-p = 0.4554" (p only for a whole run).
std::string StatisticAnswer(const SignificanceResult& result, SignificanceStatistic statistic);
// "100 control texts, letters shuffled, seed 7" or "100 windows of Moby Dick, seed 7".
std::string ControlsText(const SignificanceResult& result);
// What a test says it tests: the words, the range and the controls, a line each (for a
// SignificanceHeader too, before the test has run).
std::vector<std::string> SignificanceAbout(const SignificanceResult& result);
// What a chart or an answer says it shows: the lines of SignificanceAbout and the answer by the
// statistic.
std::vector<std::string> SignificanceCaption(const SignificanceResult& result,
                                             SignificanceStatistic statistic);

// The progress line of a running test: controls done of N and the best so far as a proximity.
std::string SignificanceProgressText(int done, int controls, std::uint64_t bestSoFar);

} // namespace tavlon
