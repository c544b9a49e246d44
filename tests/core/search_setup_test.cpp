// Options to engine parameters, and the short range names of the command line.

#include "els/search_setup.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

// Seven rows in the order the range names expect: Torah, Tanach, then the five books. Row 3 spans
// letters 78069..141670.
const std::vector<CorpusRange> kRanges = {
    {"All the Torah", 0, 304849},    {"All the Tanach", 0, 1197041}, {"Genesis", 0, 78068},
    {"Exodus", 78069, 141670},       {"Leviticus", 141671, 185983},  {"Numbers", 185984, 249398},
    {"Deuteronomy", 249399, 304849},
};

TEST(SearchSetup, OptionsBecomeTheEngineParameters) {
    // An arbitrary address that the test only compares, to show that SearchParamsFor passes the
    // locator through unchanged.
    TextIndex* const locator = reinterpret_cast<TextIndex*>(0x10);
    // Used only as an address to be passed through.
    const std::uint8_t table[256] = {};
    struct Case {
        const char* what;
        int minSkipChoice;
        std::size_t words;
        int expectedMinSkip;
    } cases[] = {
        {"one word keeps the user's full search", 0, 1, 0},
        {"one word keeps the user's minimum-skip choice", 1, 1, 1},
        {"two words always search minimum skips", 0, 2, 1},
        {"thirty-one words too", 0, 31, 1},
    };
    for (const Case& c : cases) {
        SearchOptions options(kRanges);
        SelectRange(options, 3, kRanges);
        options.minSkipChoice = c.minSkipChoice;
        options.cyclic = 7; // any non-zero value is on
        options.negativeSkips = 0;
        options.maxWidth = 40;
        options.maxHeight = 12;
        // The minimum-skip rule: one word takes minSkipChoice, two or more take 1, and the result
        // is also written to options.minSkipOnly. Cyclic 7 becomes 1, and without a file id or
        // table the id is "_" and translate is 0.
        const SearchParams p = SearchParamsFor(options, c.words, locator);
        EXPECT_EQ(p.minSkipOnly, c.expectedMinSkip) << c.what;
        EXPECT_EQ(options.minSkipOnly, c.expectedMinSkip) << c.what << ": recorded in the options";
        EXPECT_EQ(options.minSkipChoice, c.minSkipChoice) << c.what << ": the choice stays";
        EXPECT_EQ(p.rangeStart, 78069u);
        EXPECT_EQ(p.rangeEnd, 141670u);
        EXPECT_EQ(p.cyclic, 1);
        EXPECT_EQ(p.negativeSkips, 0);
        EXPECT_EQ(p.maxWidth, 40);
        EXPECT_EQ(p.maxHeight, 12);
        EXPECT_EQ(p.locator, locator);
        EXPECT_EQ(p.fileId, "_");
        EXPECT_EQ(p.translate, 0);
    }
    // An imported text: its own identity in the cache, letters read through its table.
    SearchOptions imported;
    imported.entireRangeOnly = 1;
    // Passing a file id and a table turns translation on, and entireRangeOnly gives the range
    // 0..0.
    const SearchParams p = SearchParamsFor(imported, 1, locator, "imp0003", table);
    EXPECT_EQ(p.fileId, "imp0003");
    EXPECT_EQ(p.translate, 1);
    EXPECT_EQ(p.translationTable, table);
    EXPECT_EQ(p.rangeStart, 0u);
    EXPECT_EQ(p.rangeEnd, 0u); // to the end of the text
}

TEST(SearchSetup, RangeNamesNameTheRowsOfTheRanges) {
    const struct {
        const char* name;
        std::optional<int> index;
    } cases[] = {
        {"torah", 0},
        {"tanach", 1},
        {"genesis", 2},
        {"exodus", 3},
        {"leviticus", 4},
        {"numbers", 5},
        {"deuteronomy", 6},
        {"mars", std::nullopt},
        {"Genesis", std::nullopt},
        {"", std::nullopt},
        {"genesis ", std::nullopt},
    };
    // Names match only exactly: lowercase, with no surrounding spaces, so "Genesis", "genesis "
    // and the empty name all fail.
    for (const auto& c : cases)
        EXPECT_EQ(RangeIndexOfName(c.name, kRanges), c.index) << c.name;
    // A name whose row the ranges do not have is unknown, not an index past them.
    const std::vector<CorpusRange> two(kRanges.begin(), kRanges.begin() + 2);
    EXPECT_EQ(RangeIndexOfName("tanach", two), 1);
    EXPECT_EQ(RangeIndexOfName("genesis", two), std::nullopt);
}

TEST(SearchSetup, SelectRangeTakesTheRowOrNothing) {
    SearchOptions options(kRanges);
    ASSERT_TRUE(SelectRange(options, 6, kRanges));
    EXPECT_EQ(options.rangeIndex, 6);
    EXPECT_EQ(options.rangeStart, 249399u);
    EXPECT_EQ(options.rangeEnd, 304849u);
    const SearchOptions before = options;
    // 7 lies past the last row and -1 before the first. Both return false and leave options equal
    // to before.
    EXPECT_FALSE(SelectRange(options, 7, kRanges));
    EXPECT_FALSE(SelectRange(options, -1, kRanges));
    EXPECT_EQ(options, before);
}

} // namespace
} // namespace tavlon
