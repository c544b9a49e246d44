#include "els/combination_phase.h"

#include "corpus/text_index.h"
#include "els/one_word_result.h"
#include "els/word_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavlon {

bool StraightLineBox(const Occurrence& o, std::uint64_t w, LineBox& box) {
    return StraightLineBox(o, Divisor(w), box);
}

bool StraightLineBox(const Occurrence& o, const Divisor& width, LineBox& box) {
    const QuotientRemainder first = width.Divide(o.start);
    box = {first.remainder, first.quotient, first.remainder, first.quotient};
    if (o.length <= 1)
        return true;
    // Each step goes down skip / w rows and right skip % w columns, or, when it wraps round
    // the row edge, one row more and w columns less. The line is straight when no step wraps
    // (the columns grow) or every one does (they shrink); the rows the last letter lies
    // beyond (length - 1) * (skip / w) count the steps that wrap.
    const std::uint64_t steps = o.length - 1;
    const QuotientRemainder last = width.Divide(o.start + steps * std::uint64_t{o.skip});
    const std::uint64_t wraps =
        last.quotient - first.quotient - steps * width.Divide(o.skip).quotient;
    box.maxRow = last.quotient;
    if (wraps == 0)
        box.maxCol = last.remainder;
    else if (wraps == steps)
        box.minCol = last.remainder;
    else
        return false;
    return true;
}

namespace {

// What a sequence that is not straight at a width stands for: its rows span everything, so
// that no window holds it or any box joined with it.
constexpr LineBox kNoLine{0, 0, 0, ~std::uint64_t{0}};

LineBox LineAt(const Occurrence& o, const Divisor& width) {
    LineBox box;
    return StraightLineBox(o, width, box) ? box : kNoLine;
}

LineBox Union(const LineBox& a, const LineBox& b) {
    return {std::min(a.minCol, b.minCol), std::min(a.minRow, b.minRow),
            std::max(a.maxCol, b.maxCol), std::max(a.maxRow, b.maxRow)};
}

// The most compact fit of one combination over the row widths tried so far.
struct Fit {
    double distance = 20000.0;
    std::uint64_t width = 0, rowSpan = 0, colSpan = 0, topLeft = 0;

    void Consider(const LineBox& all, std::uint64_t w, std::uint64_t maxHeight,
                  std::uint64_t widthLimit) {
        const std::uint64_t rows = all.maxRow - all.minRow;
        const std::uint64_t cols = all.maxCol - all.minCol;
        if (rows >= maxHeight || cols >= widthLimit)
            return;
        const double d = std::sqrt(double(rows) * double(rows) + double(cols) * double(cols));
        if (d < distance) { // strictly: the smallest row width wins a tie
            distance = d;
            width = w;
            rowSpan = rows;
            colSpan = cols;
            topLeft = all.minRow * w + all.minCol;
        }
    }
};

// Row widths whose lines are kept from one combination to the next (48 bytes each): beyond
// this the phase works every line out at every combination instead of holding so many.
constexpr std::uint64_t kKeptWidths = 1 << 15;
// Lines of the first word kept, one per occurrence and width (32 bytes each), in place of
// working them out again at every combination of the other words.
constexpr std::uint64_t kKeptLeadLines = 1 << 11;
// Widths between two looks at the cancel flag.
constexpr std::uint64_t kWidthsPerCancelCheck = 256;

} // namespace

int RunCombinationPhase(const CombinationInput& in,
                        const std::function<void(const ElsResult&)>& onResult) {
    const int n = in.wordCount;
    std::uint64_t total = 1;
    for (int i = 0; i < n; ++i) {
        const std::uint64_t count = in.lists[i].size();
        if (count == 0)
            return kSearchNoResults;
        // The product can pass 2^64 with many words; it only feeds a percentage.
        total = total > std::numeric_limits<std::uint64_t>::max() / count
                    ? std::numeric_limits<std::uint64_t>::max()
                    : total * count;
    }
    in.comboTotal->store(total, std::memory_order_relaxed);
    in.comboDone->store(0, std::memory_order_relaxed);

    if (n == 1) {
        // One word: each occurrence is a column at its own skip, no widths to try.
        bool any = false;
        ElsResult result;
        std::uint64_t done = 0;
        for (const Occurrence& o : in.lists[0]) {
            if ((done & 1023) == 0 && in.cancel && in.cancel->load(std::memory_order_relaxed))
                return kSearchCancelled;
            if (OneWordResult(o, in.maxHeight, in.locator, result)) {
                onResult(result);
                any = true;
            }
            in.comboDone->store(++done, std::memory_order_relaxed);
        }
        return any ? kSearchHasResults : kSearchNoResults;
    }

    // Row widths from the smallest of the words' minimum skips (at most maxWidth) to the
    // largest of them + maxWidth, exclusive.
    std::uint64_t minOfMins = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t maxOfMins = 0;
    for (int i = 0; i < n; ++i) {
        std::uint64_t m = std::numeric_limits<std::uint64_t>::max();
        for (const Occurrence& o : in.lists[i])
            m = std::min<std::uint64_t>(m, o.skip);
        minOfMins = std::min(minOfMins, m);
        maxOfMins = std::max(maxOfMins, m);
    }
    const std::uint64_t maxWidth = static_cast<std::uint64_t>(in.maxWidth);
    const std::uint64_t maxHeight = static_cast<std::uint64_t>(in.maxHeight);
    const std::uint64_t rangeFrom = std::max<std::uint64_t>(1, std::min(minOfMins, maxWidth));
    const std::uint64_t rangeTo = maxOfMins + maxWidth;

    std::vector<std::size_t> index(n, 0);
    const auto at = [&](int word) -> const Occurrence& { return in.lists[word][index[word]]; };
    const auto cancelled = [&] { return in.cancel && in.cancel->load(std::memory_order_relaxed); };
    // Letters d apart lie at least d / w rows apart (rounded down) at row width w: no width up
    // to d / maxHeight fits two starts d apart in the window.
    const auto firstWidthThatMayFit = [&](std::uint64_t lowStart, std::uint64_t highStart) {
        return maxHeight == 0 ? std::numeric_limits<std::uint64_t>::max()
                              : (highStart - lowStart) / maxHeight + 1;
    };

    // With two words or more every combination tries the same widths. Kept from one
    // combination to the next: their reciprocals, the other words' lines (until one of them
    // moves on) and the lines of the first word's occurrences (of all of them when not too
    // many). Lines are worked out from the widest down, as far as a combination needs them.
    const bool keep = n >= 2 && rangeTo - rangeFrom <= kKeptWidths;
    const std::uint64_t widthCount = keep ? rangeTo - rangeFrom : 0;
    std::vector<Divisor> widths;
    widths.reserve(widthCount);
    for (std::uint64_t k = 0; k < widthCount; ++k)
        widths.emplace_back(rangeFrom + k);
    const bool keepLeads =
        keep && in.lists[0].size() <= kKeptLeadLines / std::max<std::uint64_t>(1, widthCount);
    std::vector<LineBox> leads(keepLeads ? in.lists[0].size() * widthCount : widthCount);
    std::vector<std::uint64_t> leadsFrom(keepLeads ? in.lists[0].size() : 1, widthCount);
    std::vector<LineBox> others(widthCount);
    std::uint64_t othersFrom = widthCount;
    std::uint64_t othersLow = 0, othersHigh = 0; // the other words' lowest and highest starts
    bool othersMoved = true;

    bool anyResult = false;
    std::uint64_t done = 0;
    ElsResult result;
    while (true) {
        if (cancelled())
            return kSearchCancelled;
        Fit fit;
        const Occurrence& lead = at(0);
        if (keep) {
            if (othersMoved) {
                othersLow = othersHigh = at(1).start;
                for (int i = 2; i < n; ++i) {
                    othersLow = std::min<std::uint64_t>(othersLow, at(i).start);
                    othersHigh = std::max<std::uint64_t>(othersHigh, at(i).start);
                }
                othersFrom = widthCount;
                othersMoved = false;
            }
            const std::uint64_t fitFrom =
                firstWidthThatMayFit(std::min<std::uint64_t>(othersLow, lead.start),
                                     std::max<std::uint64_t>(othersHigh, lead.start));
            const std::uint64_t first =
                std::min(widthCount, std::max(fitFrom, rangeFrom) - rangeFrom);
            for (; othersFrom > first; --othersFrom) {
                LineBox& line = others[othersFrom - 1];
                line = LineAt(at(1), widths[othersFrom - 1]);
                for (int i = 2; i < n; ++i)
                    line = Union(line, LineAt(at(i), widths[othersFrom - 1]));
            }
            LineBox* leadLines = leads.data() + (keepLeads ? index[0] * widthCount : 0);
            std::uint64_t& leadFrom = leadsFrom[keepLeads ? index[0] : 0];
            if (!keepLeads)
                leadFrom = widthCount; // another occurrence each time
            for (; leadFrom > first; --leadFrom)
                leadLines[leadFrom - 1] = LineAt(lead, widths[leadFrom - 1]);
            for (std::uint64_t k = first; k < widthCount; ++k) {
                if ((k - first) % kWidthsPerCancelCheck == kWidthsPerCancelCheck - 1 && cancelled())
                    return kSearchCancelled;
                fit.Consider(Union(others[k], leadLines[k]), rangeFrom + k, maxHeight, maxWidth);
            }
        } else {
            // One word at its own skip as the row width (a column), or more widths than are
            // kept.
            std::uint64_t from = rangeFrom, to = rangeTo, widthLimit = maxWidth;
            if (n == 1) {
                from = lead.skip;
                to = from + 1;
                widthLimit = 1;
            }
            std::uint64_t low = lead.start, high = lead.start;
            for (int i = 1; i < n; ++i) {
                low = std::min<std::uint64_t>(low, at(i).start);
                high = std::max<std::uint64_t>(high, at(i).start);
            }
            for (std::uint64_t w = std::max(from, firstWidthThatMayFit(low, high)); w < to; ++w) {
                if ((w - from) % kWidthsPerCancelCheck == kWidthsPerCancelCheck - 1 && cancelled())
                    return kSearchCancelled;
                const Divisor width(w);
                LineBox all = LineAt(lead, width);
                for (int i = 1; i < n; ++i)
                    all = Union(all, LineAt(at(i), width));
                fit.Consider(all, w, maxHeight, widthLimit);
            }
        }
        if (fit.width != 0) {
            result.occurrences.clear();
            for (int i = 0; i < n; ++i)
                result.occurrences.push_back(in.lists[i][index[i]]);
            result.width = static_cast<int>(fit.colSpan + 1);
            result.height = static_cast<int>(fit.rowSpan + 1);
            result.topLeft = static_cast<std::uint32_t>(fit.topLeft);
            result.rowWidth = static_cast<int>(fit.width);
            result.location.clear();
            if (in.locator)
                in.locator->FormatLocation(result.topLeft, result.location);
            onResult(result);
            anyResult = true;
        }
        in.comboDone->store(++done, std::memory_order_relaxed);
        // The next combination: word 0 varies fastest.
        int i = 0;
        while (i < n && ++index[i] == in.lists[i].size()) {
            index[i] = 0;
            ++i;
        }
        if (i == n)
            break;
        othersMoved = othersMoved || i > 0;
    }
    return anyResult ? kSearchHasResults : kSearchNoResults;
}

} // namespace tavlon
