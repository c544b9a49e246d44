#include "significance/significance_chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tavlon {

namespace {

constexpr double kMinBinWidth = 0.5;
// Proximities are square roots of whole numbers: none lies this close to a bin edge that it is
// not on, so the slack only keeps one that is on an edge from falling below it by rounding.
constexpr double kEdgeSlack = 1e-9;

// The smallest of 1, 2 and 5 times a power of ten that is at least x.
double NiceStep(double x) {
    const double base = std::pow(10.0, std::floor(std::log10(x)));
    for (const double m : {1.0, 2.0, 5.0})
        if (m * base >= x * (1 - 1e-12))
            return m * base;
    return 10 * base;
}

long long BinNumber(double value, double width) {
    return static_cast<long long>(std::floor(value / width + kEdgeSlack));
}

std::string Fixed(double value, int decimals) {
    char buffer[64];
    const auto done =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, done.ptr);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

std::string ControlTexts(int n) {
    return std::to_string(n) + (n == 1 ? " control text" : " control texts");
}

} // namespace

int SignificanceHistogram::MaxCount() const {
    int most = noResultBar ? noResult : 0;
    for (const int count : counts)
        most = std::max(most, count);
    return most;
}

SignificanceHistogram HistogramOf(const SignificanceResult& result, int maxBins) {
    SignificanceHistogram chart;
    std::vector<double> values;
    for (const BestMatrix& best : result.bests) {
        if (best)
            values.push_back(ProximityOf(*best));
        else
            ++chart.noResult;
    }
    if (result.real)
        chart.real = ProximityOf(*result.real);
    chart.noResultBar = chart.noResult > 0 || !chart.real;

    std::vector<double> span = values;
    if (chart.real)
        span.push_back(*chart.real);
    if (!span.empty()) {
        const auto [low, high] = std::minmax_element(span.begin(), span.end());
        chart.binWidth = std::max(kMinBinWidth, NiceStep((*high - *low) / std::max(1, maxBins)));
        const long long first = BinNumber(*low, chart.binWidth);
        const long long last = BinNumber(*high, chart.binWidth);
        chart.counts.assign(static_cast<std::size_t>(last - first + 1), 0);
        for (long long b = first; b <= last + 1; ++b)
            chart.edges.push_back(static_cast<double>(b) * chart.binWidth);
        for (const double value : values)
            ++chart.counts[static_cast<std::size_t>(BinNumber(value, chart.binWidth) - first)];
        if (chart.real) {
            chart.realBar = static_cast<int>(BinNumber(*chart.real, chart.binWidth) - first);
            const double within = (*chart.real - chart.edges[chart.realBar]) / chart.binWidth;
            chart.realOffset = chart.realBar + std::clamp(within, 0.0, 1.0);
        }
    }
    if (!chart.real) {
        chart.realBar = chart.NoResultIndex();
        chart.realOffset = chart.realBar + 0.5;
    }
    return chart;
}

std::vector<int> CountTicks(int maxCount) {
    const int step = maxCount <= 5 ? 1 : static_cast<int>(NiceStep(maxCount / 5.0));
    std::vector<int> ticks{0};
    while (ticks.back() < std::max(maxCount, 1))
        ticks.push_back(ticks.back() + step);
    return ticks;
}

std::string ShortNumber(double value) {
    return Fixed(value, 2);
}

std::string ProximityText(const std::optional<std::uint64_t>& squared) {
    return squared ? Fixed(ProximityOf(*squared), 2) : "none";
}

std::string PText(double p) {
    if (!(p > 0))
        return "0";
    const int exponent = static_cast<int>(std::floor(std::log10(p)));
    return Fixed(p, std::max(0, 1 - exponent));
}

std::string SignificanceSentence(const SignificanceResult& result) {
    const int n = result.controls;
    const int k = result.K();
    const std::string p = "(p = " + PText(result.P()) + ")";
    if (!result.real) {
        const int found = static_cast<int>(std::count_if(result.bests.begin(), result.bests.end(),
                                                         [](const BestMatrix& b) { return b; }));
        const std::string controls =
            found == 0 ? "none of the " + ControlTexts(n) + " had one either"
                       : std::to_string(found) + " of " + ControlTexts(n) + " had one";
        return "The search found no matrix in this text, so there is nothing unusual to measure: " +
               controls + " " + p + ".";
    }
    if (k == 0 && n == 1)
        return "The control text had no matrix as compact as this one " + p +
               ": one control cannot tell whether an arrangement this compact is rare.";
    if (k == 0)
        return "None of the " + ControlTexts(n) + " had a matrix as compact as this one " + p +
               ": an arrangement this compact turns up by chance less often than once in " +
               std::to_string(n) + " texts.";
    const std::string atLeast = " had a matrix at least as compact as this one " + p + ": ";
    if (k == n)
        return (n == 1 ? std::string("The control text") : "All " + ControlTexts(n)) + atLeast +
               "an arrangement this compact is what chance gives in a text like this one.";
    const long long once = std::llround(double(n + 1) / double(k + 1));
    return std::to_string(k) + " of " + ControlTexts(n) + atLeast +
           (once <= 1 ? std::string("an arrangement this compact turns up by chance in most texts.")
                      : "an arrangement this compact turns up by chance about once in " +
                            std::to_string(once) + " texts.");
}

std::string SignificanceProgressText(int done, int controls, std::uint64_t bestSoFar) {
    const std::string best = bestSoFar == SignificanceProgress::kNone ? std::string("none yet")
                                                                      : ProximityText(bestSoFar);
    return "Controls done: " + std::to_string(done) + " of " + std::to_string(controls) +
           "    Best so far: " + best;
}

} // namespace tavlon
