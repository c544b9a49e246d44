/*
 * Turns a finished significance result into what the window shows. HistogramOf takes either each
 * control's best proximity or each control's count of compact matrices, picks a bin width with
 * NiceStep, places every value in a bin through BinNumber and sets where the real value's line
 * goes. CountTicks labels the count axis. The text helpers build the caption, the answer line and
 * the plain sentence from result.Tally, and write every number through Fixed or PText, which use
 * std::to_chars so the point is '.' whatever the locale. SignificanceCaption is
 * SignificanceAbout's lines followed by StatisticAnswer.
 */
#include "significance/significance_chart.h"

#include "significance/significance_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tavlon {

namespace {

// The narrowest bin for proximities: however close together the values lie, no bar is narrower
// than this.
constexpr double kMinBinWidth = 0.5;
// Proximities are square roots of whole numbers: none lies this close to a bin edge that it is
// not on, so the slack only keeps one that is on an edge from falling below it by rounding.
constexpr double kEdgeSlack = 1e-9;

// The smallest of 1, 2 and 5 times a power of ten that is at least x.
double NiceStep(double x) {
    // base is the power of ten at or below x: for x = 0.37 it is 0.1, and since 0.1 and 0.2 fall
    // short, 0.5 is returned. The factor 1 - 1e-12 lets an x that is already a step, give or take
    // rounding, come back as itself.
    const double base = std::pow(10.0, std::floor(std::log10(x)));
    for (const double m : {1.0, 2.0, 5.0})
        if (m * base >= x * (1 - 1e-12))
            return m * base;
    // Reached when x is more than five times base: x = 7.4 gives base 1, and 10 is returned.
    return 10 * base;
}

long long BinNumber(double value, double width) {
    // The bin index as a whole number of widths: with width 0.5, 3.61 gives floor(7.22) = 7, the
    // bin [3.5, 4.0). The slack keeps a value on an edge, such as 2.0, in its own bin when the
    // division comes out a hair low.
    return static_cast<long long>(std::floor(value / width + kEdgeSlack));
}

// Writes exactly `decimals` digits after the point, then trims trailing zeros and a bare point, so
// 2.50 becomes "2.5" and 3.00 becomes "3". The trimming runs only when there is a point, so "100"
// keeps its zeros.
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
    // A small negative value that rounds to zero prints as "-0"; it is shown as "0".
    return text == "-0" ? "0" : text;
}

std::string ControlTexts(int n) {
    return std::to_string(n) + (n == 1 ? " control text" : " control texts");
}

} // namespace

// The tallest bar: the no-result bar counts only when it is shown, and a chart with no bars gives
// 0.
int SignificanceHistogram::MaxCount() const {
    int most = noResultBar ? noResult : 0;
    for (const int count : counts)
        most = std::max(most, count);
    return most;
}

SignificanceHistogram HistogramOf(const SignificanceResult& result, SignificanceStatistic statistic,
                                  int maxBins) {
    SignificanceHistogram chart;
    chart.caption = SignificanceCaption(result, statistic);
    std::vector<double> values;
    // Counts are whole numbers: bins at least one wide, and a value's line in the middle of
    // its bar (bin [57, 58) holds 57 alone when it is one wide).
    const bool counts = statistic == SignificanceStatistic::kCompactMatrices;
    // Best proximity is the default statistic; only kCompactMatrices takes this branch, so
    // chart.real is always set when counting.
    if (counts) {
        for (const std::int64_t count : result.compacts)
            values.push_back(static_cast<double>(count));
        chart.real = static_cast<double>(result.realCompact);
        chart.axisTitle = result.threshold
                              ? "Matrices of proximity " + ProximityText(result.threshold) +
                                    " or less in each control text (more is more compact)"
                              : "Matrices in each control text (no bound: the search found none)";
    } else {
        // A control without a best goes to noResult and into no bin, so values can be fewer than
        // the controls.
        for (const BestMatrix& best : result.bests) {
            if (best)
                values.push_back(ProximityOf(*best));
            else
                ++chart.noResult;
        }
        if (result.real)
            chart.real = ProximityOf(*result.real);
        chart.axisTitle = "Best proximity of each control text (smaller is more compact)";
    }
    // The no-result bar belongs to proximities alone. It is shown when a control found nothing, or
    // when the real search found nothing, because the real line then has to stand on it.
    chart.noResultBar = !counts && (chart.noResult > 0 || !chart.real);

    // The real value joins the span so that the bins reach it even when it lies beyond every
    // control's value.
    std::vector<double> span = values;
    if (chart.real)
        span.push_back(*chart.real);
    if (!span.empty()) {
        const auto [low, high] = std::minmax_element(span.begin(), span.end());
        // The spread divided by maxBins and rounded up to a step. For proximities from 3.2 to 12.9
        // with 20 bins, 9.7 / 20 = 0.485 gives 0.5. The 1e-9 keeps log10 finite when every value
        // is equal, and max(1, maxBins) keeps the division away from zero or a negative.
        chart.binWidth = std::max(counts ? 1.0 : kMinBinWidth,
                                  NiceStep(std::max(*high - *low, 1e-9) / std::max(1, maxBins)));
        // For the example, first = 6 and last = 25: twenty bins from 3.0 to 13.0, edges on
        // multiples of the width.
        const long long first = BinNumber(*low, chart.binWidth);
        const long long last = BinNumber(*high, chart.binWidth);
        // counts[i] is bin first + i; edges has one more entry, the right edge of the last bin.
        chart.counts.assign(static_cast<std::size_t>(last - first + 1), 0);
        for (long long b = first; b <= last + 1; ++b)
            chart.edges.push_back(static_cast<double>(b) * chart.binWidth);
        // Every value lies between low and high, so its index falls inside counts.
        for (const double value : values)
            ++chart.counts[static_cast<std::size_t>(BinNumber(value, chart.binWidth) - first)];
        if (chart.real) {
            chart.realBar = static_cast<int>(BinNumber(*chart.real, chart.binWidth) - first);
            // For counts, the line moves half a unit into the bar, so 57 in the one-wide bin [57,
            // 58) sits in its middle. For proximities, the line sits at the value's fraction of
            // the bar: width 0.5, first bin 6 and real 4.47 give realBar 2, edge 4.0 and offset
            // 2.94.
            const double at = *chart.real + (counts ? 0.5 : 0.0);
            const double within = (at - chart.edges[chart.realBar]) / chart.binWidth;
            // The clamp keeps a value that the slack moved into the next bin from being drawn
            // outside its bar.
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
    // Up to 5, there is a tick for each count. Above that, the step is the NiceStep of a fifth: 37
    // gives NiceStep(7.4) = 10, so the ticks are 0, 10, 20, 30 and 40.
    const int step = maxCount <= 5 ? 1 : static_cast<int>(NiceStep(maxCount / 5.0));
    std::vector<int> ticks{0};
    // The last tick is at least 1, so a chart of empty bars still has an axis from 0 to 1.
    while (ticks.back() < std::max(maxCount, 1))
        ticks.push_back(ticks.back() + step);
    return ticks;
}

std::string ShortNumber(double value) {
    return Fixed(value, 2);
}

std::string ProximityText(const std::optional<std::uint64_t>& squared) {
    // squared is a squared proximity; ProximityOf gives the proximity, written with at most two
    // decimals.
    return squared ? Fixed(ProximityOf(*squared), 2) : "none";
}

std::string PText(double p) {
    char text[64];
    // Zero is not small, so p = 0 is written "0.0000". Unlike Fixed, trailing zeros stay, so every
    // p has four decimals.
    const bool small = p > 0 && p < 0.0001;
    const auto done = std::to_chars(
        text, text + sizeof text, p,
        small ? std::chars_format::scientific : std::chars_format::fixed, small ? 1 : 4);
    return std::string(text, done.ptr);
}

std::string SignificanceSentence(const SignificanceResult& result,
                                 SignificanceStatistic statistic) {
    const int n = result.controls;
    const SignificanceTally tally = result.Tally(statistic);
    const int k = tally.k;
    const std::string p = "(p = " + PText(tally.P()) + ")";
    // With no real matrix, there is no k to speak of; the sentence says only how many controls
    // found a best at all.
    if (!result.real) {
        const int found = static_cast<int>(std::count_if(result.bests.begin(), result.bests.end(),
                                                         [](const BestMatrix& b) { return b; }));
        const std::string controls =
            found == 0 ? "none of the " + ControlTexts(n) + " had one either"
                       : std::to_string(found) + " of " + ControlTexts(n) + " had one";
        return "The search found no matrix in this text, so there is nothing unusual to measure: " +
               controls + " " + p + ".";
    }
    const bool count = statistic == SignificanceStatistic::kCompactMatrices;
    const std::string asCompact =
        count ? "as many matrices of proximity " + ProximityText(result.threshold) +
                    " or less as this text (" + std::to_string(result.realCompact) + ")"
              : "a matrix as compact as this one";
    const std::string atLeast =
        count ? " had at least as many matrices of proximity " + ProximityText(result.threshold) +
                    " or less as this text (" + std::to_string(result.realCompact) + ") " + p + ": "
              : " had a matrix at least as compact as this one " + p + ": ";
    const std::string arrangement =
        count ? "this many compact matrices" : "an arrangement this compact";
    std::string sentence;
    // The four cases go by k, the controls at least as extreme as the real text: none out of one
    // control, none out of several, all of them, and some.
    if (k == 0 && n == 1)
        sentence =
            "The control text had " +
            (count ? "fewer matrices of proximity " + ProximityText(result.threshold) +
                         " or less than this text (" + std::to_string(result.realCompact) + ")"
                   : std::string("no matrix as compact as this one")) +
            " " + p + ": one control cannot tell whether " + arrangement + " is rare.";
    else if (k == 0)
        sentence = "None of the " + ControlTexts(n) + " had " + asCompact + " " + p + ": " +
                   arrangement + " turns up by chance less often than once in " +
                   std::to_string(n) + " texts.";
    else if (k == n)
        sentence = (n == 1 ? std::string("The control text") : "All " + ControlTexts(n)) + atLeast +
                   arrangement + " is what chance gives in a text like this one.";
    else {
        // Roughly how often chance does as well: n = 100 and k = 9 give 101 / 10, rounded to 10.
        // When k = 80, 101 / 81 rounds to 1, and the text says "most texts" instead.
        const long long once = std::llround(double(n + 1) / double(k + 1));
        sentence = std::to_string(k) + " of " + ControlTexts(n) + atLeast +
                   (once <= 1 ? arrangement + " turns up by chance in most texts."
                              : arrangement + " turns up by chance about once in " +
                                    std::to_string(once) + " texts.");
    }
    // Ties decide p when a statistic has reached its floor: say so, and where to look instead.
    if (tally.ties > 0 && 2 * tally.ties >= n && !count)
        sentence += " " + std::to_string(tally.ties) +
                    " of them tied it exactly: where many "
                    "texts reach the same best, the best proximity cannot tell them apart; the "
                    "count of compact matrices can.";
    return sentence;
}

std::string StatisticName(const SignificanceResult& result, SignificanceStatistic statistic) {
    if (statistic == SignificanceStatistic::kBestProximity)
        return "Best proximity";
    // No threshold means the real search found no matrix, so the count has no bound to name.
    return result.threshold
               ? "Matrices of proximity " + ProximityText(result.threshold) + " or less"
               : "Matrices (none in this text)";
}

std::string StatisticAnswer(const SignificanceResult& result, SignificanceStatistic statistic) {
    const SignificanceTally tally = result.Tally(statistic);
    const std::string real = statistic == SignificanceStatistic::kBestProximity
                                 ? ProximityText(result.real)
                                 : std::to_string(result.realCompact);
    const std::string extreme = statistic == SignificanceStatistic::kBestProximity
                                    ? " at least as compact"
                                    : " with at least as many";
    std::string text = StatisticName(result, statistic) + ": " + real +
                       "; k = " + std::to_string(tally.k) +
                       " of N = " + std::to_string(tally.controls) + " controls" + extreme + ", " +
                       std::to_string(tally.ties) + " tied the real text";
    // p and mid-p are added only when result.Complete(); otherwise the line gives k and ties
    // alone.
    if (result.Complete())
        text += "; p = " + PText(tally.P()) + ", mid-p = " + PText(tally.MidP());
    return text;
}

std::string ControlsText(const SignificanceResult& result) {
    std::string text = std::to_string(result.controls);
    // A window control names the text the windows come from; the other kinds are named by
    // ControlKindLabel.
    if (result.kind == ControlKind::kText)
        text += (result.controls == 1 ? " window of " : " windows of ") + result.controlText;
    else
        text += std::string(result.controls == 1 ? " control text, " : " control texts, ") +
                std::string(ControlKindLabel(result.kind));
    return text + ", seed " + std::to_string(result.seed);
}

std::vector<std::string> SignificanceCaption(const SignificanceResult& result,
                                             SignificanceStatistic statistic) {
    std::vector<std::string> lines = SignificanceAbout(result);
    lines.push_back(StatisticAnswer(result, statistic));
    return lines;
}

std::vector<std::string> SignificanceAbout(const SignificanceResult& result) {
    std::vector<std::string> lines;
    // An empty words or range line is left out rather than printed with nothing after it.
    if (!result.subject.words.empty())
        lines.push_back("Words: " + result.subject.words);
    if (!result.subject.range.empty())
        lines.push_back("Range: " + result.subject.range);
    lines.push_back("Controls: " + ControlsText(result));
    return lines;
}

std::string SignificanceProgressText(int done, int controls, std::uint64_t bestSoFar) {
    // kNone marks that no control has found a matrix yet.
    const std::string best = bestSoFar == SignificanceProgress::kNone ? std::string("none yet")
                                                                      : ProximityText(bestSoFar);
    return "Controls done: " + std::to_string(done) + " of " + std::to_string(controls) +
           "    Best so far: " + best;
}

} // namespace tavlon
