#include "els/combination_phase.h"

#include "corpus/text_index.h"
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

// Where the words but the first lie at one row width, if they can still share a window.
struct OthersBox {
    LineBox box;
    bool open = false; // all straight, and together within the window
};

bool Join(const Occurrence& o, const Divisor& width, bool first, LineBox& all) {
    LineBox box;
    if (!StraightLineBox(o, width, box))
        return false;
    if (first) {
        all = box;
    } else {
        all.minCol = std::min(all.minCol, box.minCol);
        all.maxCol = std::max(all.maxCol, box.maxCol);
        all.minRow = std::min(all.minRow, box.minRow);
        all.maxRow = std::max(all.maxRow, box.maxRow);
    }
    return true;
}

// Row widths whose words-but-the-first boxes are kept from one combination to the next (they
// change only when the first word's list comes round): beyond this the phase works them out
// at every combination instead of holding so many.
constexpr std::uint64_t kKeptWidths = 1 << 16;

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
    // The widths of every combination of two words or more, with the other words' boxes.
    const bool keep = n >= 2 && rangeTo - rangeFrom <= kKeptWidths;
    std::vector<Divisor> widths;
    std::vector<OthersBox> others;
    if (keep) {
        widths.reserve(rangeTo - rangeFrom);
        for (std::uint64_t w = rangeFrom; w < rangeTo; ++w)
            widths.emplace_back(w);
        others.resize(widths.size());
    }
    bool othersMoved = true;
    // The other words' box at a width, or false when no combination with them fits there.
    const auto othersAt = [&](const Divisor& width, std::uint64_t widthLimit, LineBox& all) {
        for (int i = 1; i < n; ++i)
            if (!Join(in.lists[i][index[i]], width, i == 1, all))
                return false;
        return all.maxRow - all.minRow < maxHeight && all.maxCol - all.minCol < widthLimit;
    };
    bool anyResult = false;
    std::uint64_t done = 0;
    ElsResult result;
    while (true) {
        double best = 20000.0;
        std::uint64_t bestWidth = 0, bestRowSpan = 0, bestColSpan = 0, bestTopLeft = 0;
        std::uint64_t from = rangeFrom, to = rangeTo, widthLimit = maxWidth;
        if (n == 1) {
            from = in.lists[0][index[0]].skip;
            to = from + 1;
            widthLimit = 1;
        }
        if (keep && othersMoved) {
            for (std::size_t k = 0; k < widths.size(); ++k)
                others[k].open = othersAt(widths[k], widthLimit, others[k].box);
            othersMoved = false;
        }
        const Occurrence& lead = in.lists[0][index[0]];
        for (std::uint64_t w = from; w < to; ++w) {
            if (in.cancel && in.cancel->load(std::memory_order_relaxed))
                return kSearchCancelled;
            LineBox all;
            if (keep) {
                const OthersBox& rest = others[w - from];
                if (!rest.open)
                    continue;
                all = rest.box;
                if (!Join(lead, widths[w - from], false, all))
                    continue;
            } else {
                const Divisor width(w);
                if ((n > 1 && !othersAt(width, widthLimit, all)) || !Join(lead, width, n == 1, all))
                    continue;
            }
            const std::uint64_t rowSpan = all.maxRow - all.minRow;
            const std::uint64_t colSpan = all.maxCol - all.minCol;
            if (rowSpan < maxHeight && colSpan < widthLimit) {
                const double distance = std::sqrt(double(rowSpan) * double(rowSpan) +
                                                  double(colSpan) * double(colSpan));
                if (distance < best) { // strictly: the smallest row width wins a tie
                    best = distance;
                    bestWidth = w;
                    bestRowSpan = rowSpan;
                    bestColSpan = colSpan;
                    bestTopLeft = all.minRow * w + all.minCol;
                }
            }
        }
        if (bestWidth != 0) {
            result.occurrences.clear();
            for (int i = 0; i < n; ++i)
                result.occurrences.push_back(in.lists[i][index[i]]);
            result.width = static_cast<int>(bestColSpan + 1);
            result.height = static_cast<int>(bestRowSpan + 1);
            result.topLeft = static_cast<std::uint32_t>(bestTopLeft);
            result.rowWidth = static_cast<int>(bestWidth);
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
