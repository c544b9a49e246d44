// The combination phase against a plain model of it that lays every letter of every
// occurrence out at every row width, on random combinations: the same results in the same
// order, with the same widths, boxes and ties.

#include "els/combination_phase.h"

#include "els/word_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>

namespace tavlon {
namespace {

// The box of every letter's row and column, or false when the column step changes.
bool LetterByLetterBox(const Occurrence& o, std::uint64_t w, LineBox& box) {
    const std::uint64_t start = o.start;
    const auto step =
        static_cast<std::int64_t>((start + o.skip) % w) - static_cast<std::int64_t>(start % w);
    std::uint64_t col = start % w;
    box = {col, start / w, col, start / w};
    for (std::uint64_t k = 1; k < o.length; ++k) {
        const std::uint64_t p = start + k * o.skip;
        if (static_cast<std::int64_t>(p % w) - static_cast<std::int64_t>(col) != step)
            return false;
        col = p % w;
        box.minCol = std::min(box.minCol, col);
        box.maxCol = std::max(box.maxCol, col);
        box.maxRow = p / w;
    }
    return true;
}

using Found = std::tuple<std::vector<Occurrence>, int, int, std::uint32_t, int>;

Found FoundOf(const ElsResult& r) {
    return {r.occurrences, r.width, r.height, r.topLeft, r.rowWidth};
}

// Every combination (the first word varying fastest) at every row width from the smallest
// minimum skip (at most the window's width) to the largest + the window's width, or at the
// word's own skip alone: the most compact fit, the smallest width of a tie.
std::vector<Found> ModelPhase(const std::vector<std::vector<Occurrence>>& lists, int maxWidth,
                              int maxHeight) {
    std::vector<Found> found;
    const std::size_t n = lists.size();
    std::uint64_t minOfMins = UINT64_MAX, maxOfMins = 0;
    for (const auto& list : lists) {
        if (list.empty())
            return found;
        std::uint64_t m = UINT64_MAX;
        for (const Occurrence& o : list)
            m = std::min<std::uint64_t>(m, o.skip);
        minOfMins = std::min(minOfMins, m);
        maxOfMins = std::max(maxOfMins, m);
    }
    std::vector<std::size_t> index(n, 0);
    for (;;) {
        std::uint64_t from =
            std::max<std::uint64_t>(1, std::min<std::uint64_t>(minOfMins, maxWidth));
        std::uint64_t to = maxOfMins + maxWidth, limit = maxWidth;
        if (n == 1) {
            from = lists[0][index[0]].skip;
            to = from + 1;
            limit = 1;
        }
        double best = 20000.0;
        std::optional<Found> bestFound;
        for (std::uint64_t w = from; w < to; ++w) {
            LineBox all, box;
            bool straight = true;
            for (std::size_t i = 0; i < n && straight; ++i) {
                straight = LetterByLetterBox(lists[i][index[i]], w, box);
                all = i == 0 ? box
                             : LineBox{std::min(all.minCol, box.minCol),
                                       std::min(all.minRow, box.minRow),
                                       std::max(all.maxCol, box.maxCol),
                                       std::max(all.maxRow, box.maxRow)};
            }
            const std::uint64_t rows = all.maxRow - all.minRow, cols = all.maxCol - all.minCol;
            if (!straight || rows >= std::uint64_t(maxHeight) || cols >= limit)
                continue;
            const double distance =
                std::sqrt(double(rows) * double(rows) + double(cols) * double(cols));
            if (distance < best) {
                best = distance;
                std::vector<Occurrence> occurrences;
                for (std::size_t i = 0; i < n; ++i)
                    occurrences.push_back(lists[i][index[i]]);
                bestFound = Found{occurrences, int(cols + 1), int(rows + 1),
                                  std::uint32_t(all.minRow * w + all.minCol), int(w)};
            }
        }
        if (bestFound)
            found.push_back(*bestFound);
        std::size_t i = 0;
        while (i < n && ++index[i] == lists[i].size())
            index[i++] = 0;
        if (i == n)
            return found;
    }
}

std::vector<Found> Phase(const std::vector<std::vector<Occurrence>>& lists, int maxWidth,
                         int maxHeight, int* code = nullptr) {
    std::atomic<int> cancel{0};
    std::atomic<std::uint64_t> total{0}, done{0};
    CombinationInput input{
        lists.data(), static_cast<int>(lists.size()), maxWidth, maxHeight, nullptr, &cancel, &total,
        &done};
    std::vector<Found> found;
    const int result =
        RunCombinationPhase(input, [&](const ElsResult& r) { found.push_back(FoundOf(r)); });
    if (code)
        *code = result;
    return found;
}

TEST(CombinationPhase, BoxesFromTheEndsEqualLetterByLetter) {
    std::mt19937_64 random(11);
    const auto below = [&](std::uint64_t n) { return random() % n; };
    const std::uint64_t edges[] = {0, 1, 0xFFFFFFFFull, 0x7FFFFFFFull};
    for (int trial = 0; trial < 200000; ++trial) {
        Occurrence o;
        o.length = static_cast<std::uint32_t>(below(8));
        // Widths near the skip, its multiples and its divisors make the wrapping cases.
        o.skip = static_cast<std::uint32_t>(1 + below(trial % 3 == 0 ? 40 : 5000));
        o.start = trial % 50 == 0 ? static_cast<std::uint32_t>(edges[below(4)])
                                  : static_cast<std::uint32_t>(below(100000));
        std::uint64_t w = 1 + below(trial % 2 ? 2 * o.skip + 2 : 120);
        if (trial % 7 == 0)
            w = std::max<std::uint64_t>(1, o.skip / (1 + below(4)) + below(3) - 1);
        LineBox expected, box;
        const bool straight = LetterByLetterBox(o, w, expected);
        ASSERT_EQ(StraightLineBox(o, w, box), straight)
            << "start " << o.start << " skip " << o.skip << " length " << o.length << " w " << w;
        if (!straight)
            continue;
        ASSERT_EQ(std::tie(box.minCol, box.minRow, box.maxCol, box.maxRow),
                  std::tie(expected.minCol, expected.minRow, expected.maxCol, expected.maxRow))
            << "start " << o.start << " skip " << o.skip << " length " << o.length << " w " << w;
    }
}

TEST(CombinationPhase, RandomCombinationsEqualTheModelInOrder) {
    std::mt19937 random(3);
    const auto below = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
    struct Shape {
        std::uint32_t skipFrom, skipSpread, startSpread;
        std::uint32_t words, firstWordOccurrences, occurrences; // 0: from 1 to 3, 6, 6
    };
    // Close skips over a short text (many results and ties); skips far apart; a first word
    // with more lines than the phase keeps; skips past the widths it keeps between
    // combinations.
    const Shape shapes[] = {{1, 12, 400, 0, 0, 0},
                            {1, 300, 3000, 0, 0, 0},
                            {1, 300, 3000, 2, 40, 3},
                            {70000, 40, 400000, 0, 3, 3}};
    int withResults = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const Shape& shape = shapes[trial % 10 == 9 ? 3 : trial % 10 == 4 ? 2 : trial % 2];
        std::vector<std::vector<Occurrence>> lists(shape.words ? shape.words : 1 + below(3));
        for (auto& list : lists) {
            const std::uint32_t most = &list == &lists[0] && shape.firstWordOccurrences
                                           ? shape.firstWordOccurrences
                                       : shape.occurrences ? shape.occurrences
                                                           : 6;
            list.resize(1 + below(most));
            const std::uint32_t length = 1 + below(5);
            for (Occurrence& o : list)
                o = {below(shape.startSpread), shape.skipFrom + below(shape.skipSpread), below(2),
                     length, below(4)};
        }
        const int maxWidth = 1 + static_cast<int>(below(trial % 5 == 0 ? 200 : 30));
        const int maxHeight = 1 + static_cast<int>(below(trial % 5 == 0 ? 200 : 30));
        int code = -1;
        const auto found = Phase(lists, maxWidth, maxHeight, &code);
        ASSERT_EQ(found, ModelPhase(lists, maxWidth, maxHeight)) << "trial " << trial;
        EXPECT_EQ(code, found.empty() ? kSearchNoResults : kSearchHasResults);
        withResults += !found.empty();
    }
    EXPECT_GT(withResults, 100); // the comparison is not only of empty lists
}

} // namespace
} // namespace tavlon
