// The progress a search view shows on each tick of its timer.

#include "els/search_progress.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

// Each case gives the counters in brace order and expects percent, prescan value and current word,
// with -1 for no word. While scanning words, the percent is done over total in whole percents
// rounded down (50 of 200 gives 25, 199 of 200 gives 99) and capped at 100. A non-zero second
// counter holds the bar at 0. In the proximity phase the last two counters give the percent, and
// 2^63 of 2^64-1 still comes out as 50.
TEST(SearchProgress, PercentPrescanAndWordByPhase) {
    using P = ElsSearchPhase;
    const std::uint64_t big = std::uint64_t(1) << 63;
    struct Case {
        const char* what;
        P phase;
        ElsSearchCounters counters;
        ElsSearchProgress expected;
    } cases[] = {
        {"idle shows nothing", P::kIdle, {2, 3, 50, 100, 5, 10}, {0, 0, -1}},
        {"a word's scan", P::kScanningWords, {2, 0, 50, 200, 0, 0}, {25, 0, 2}},
        {"whole percents, rounded down", P::kScanningWords, {0, 0, 199, 200, 0, 0}, {99, 0, 0}},
        {"while the prescan runs the bar stays at 0",
         P::kScanningWords,
         {1, 3, 150, 200, 0, 0},
         {0, 3, 1}},
        {"a word with no work", P::kScanningWords, {0, 0, 0, 0, 0, 0}, {0, 0, 0}},
        {"a scan counts a little past its total",
         P::kScanningWords,
         {0, 0, 201, 200, 0, 0},
         {100, 0, 0}},
        {"combinations", P::kScanningProximity, {0, 0, 9, 9, 75, 150}, {50, 0, -1}},
        {"under 100 combinations", P::kScanningProximity, {0, 0, 0, 0, 1, 3}, {33, 0, -1}},
        {"no combinations", P::kScanningProximity, {0, 0, 0, 0, 0, 0}, {0, 0, -1}},
        {"counts whose product by 100 passes 64 bits",
         P::kScanningProximity,
         {0, 0, 0, 0, big, ~std::uint64_t(0)},
         {50, 0, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchProgress(c.phase, c.counters), c.expected) << c.what;
}

TEST(SearchProgress, StatusTexts) {
    using P = ElsSearchPhase;
    // The second argument marks a finished search, which turns the idle text from No Search into
    // Search Done.
    EXPECT_STREQ(SearchStatusText(P::kIdle, false), "No Search");
    EXPECT_STREQ(SearchStatusText(P::kScanningWords, false), "Scanning Word");
    EXPECT_STREQ(SearchStatusText(P::kScanningProximity, true), "Scanning Proximity");
    EXPECT_STREQ(SearchStatusText(P::kIdle, true), "Search Done");
}

} // namespace
} // namespace tavlon
