// A one-word result made directly against the combination phase that it stands in for: random
// occurrences, both directions, columns that fit the window and ones taller than it.

#include "els/one_word_result.h"

#include "els/combination_phase.h"
#include "support/els_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace tavlon {
namespace {

TEST(OneWordResult, EqualsTheCombinationPhaseOfOneWord) {
    test::ElsText text(test::RandomLetters(5000, "\xE0\xE1\xE2", 3));
    // A fixed seed makes all 500 rounds the same on every run, so a failing round can be
    // reproduced.
    std::mt19937 rng(17);
    for (int round = 0; round < 500; ++round) {
        // Words of 2 to 15 letters at skips of 1 to 300, set against heights of 10 to 13 below, so
        // some columns fit the window and some are taller than it.
        const auto length = static_cast<std::uint32_t>(2 + rng() % 14);
        const auto skip = static_cast<std::uint32_t>(1 + rng() % 300);
        const Occurrence o{static_cast<std::uint32_t>(rng() % 900), skip,
                           static_cast<std::uint32_t>(rng() % 2), length,
                           static_cast<std::uint32_t>(rng() % 256)};
        const int maxHeight = 10 + static_cast<int>(rng() % 4);
        const std::vector<Occurrence> list{o};
        // The phase needs both counters to run; the test never checks their values.
        std::atomic<std::uint64_t> total{0}, done{0};
        CombinationInput input;
        input.lists = &list;
        input.wordCount = 1;
        input.maxWidth = 100;
        input.maxHeight = maxHeight;
        input.locator = &text.Index();
        input.comboTotal = &total;
        input.comboDone = &done;
        std::vector<ElsResult> phase;
        RunCombinationPhase(input, [&](const ElsResult& r) { phase.push_back(r); });
        ElsResult direct;
        // Filled in beforehand so that a result which keeps a stale location, instead of setting
        // the phase's, fails the comparison below.
        direct.location = "left from before";
        const bool made = OneWordResult(o, maxHeight, &text.Index(), direct);
        // Both sides must agree on whether a result exists; when one does, only the phase's first
        // result is compared.
        ASSERT_EQ(made, !phase.empty()) << "length " << length << " height " << maxHeight;
        if (!made)
            continue;
        EXPECT_EQ(direct.occurrences, phase[0].occurrences);
        EXPECT_EQ(direct.width, phase[0].width);
        EXPECT_EQ(direct.height, phase[0].height);
        EXPECT_EQ(direct.topLeft, phase[0].topLeft);
        EXPECT_EQ(direct.rowWidth, phase[0].rowWidth);
        EXPECT_EQ(direct.location, phase[0].location);
    }
}

} // namespace
} // namespace tavlon
