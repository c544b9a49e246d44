#include "els/combination_phase.h"

#include "corpus/text_index.h"
#include "els/word_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavlon {

bool StraightLineBox(const Occurrence& o, std::uint64_t w, LineBox& box) {
    const std::uint64_t start = o.start;
    const std::uint64_t skip = o.skip;
    const std::int64_t step =
        static_cast<std::int64_t>((start + skip) % w) - static_cast<std::int64_t>(start % w);
    std::uint64_t col = start % w;
    box = {col, start / w, col, start / w};
    for (std::uint64_t k = 1; k < o.length; ++k) {
        const std::uint64_t p = start + k * skip;
        const std::uint64_t next = p % w;
        if (static_cast<std::int64_t>(next) - static_cast<std::int64_t>(col) != step)
            return false;
        col = next;
        box.minCol = std::min(box.minCol, col);
        box.maxCol = std::max(box.maxCol, col);
        box.maxRow = p / w; // rows only grow along the sequence
    }
    return true;
}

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
    std::vector<LineBox> boxes(n);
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
        for (std::uint64_t w = from; w < to; ++w) {
            if (in.cancel && in.cancel->load(std::memory_order_relaxed))
                return kSearchCancelled;
            bool straight = true;
            LineBox all;
            for (int i = 0; i < n && straight; ++i) {
                straight = StraightLineBox(in.lists[i][index[i]], w, boxes[i]);
                if (!straight)
                    break;
                if (i == 0) {
                    all = boxes[0];
                } else {
                    all.minCol = std::min(all.minCol, boxes[i].minCol);
                    all.maxCol = std::max(all.maxCol, boxes[i].maxCol);
                    all.minRow = std::min(all.minRow, boxes[i].minRow);
                    all.maxRow = std::max(all.maxRow, boxes[i].maxRow);
                }
            }
            if (!straight)
                continue;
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
    }
    return anyResult ? kSearchHasResults : kSearchNoResults;
}

} // namespace tavlon
