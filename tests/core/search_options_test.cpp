/*
 * Tests SearchOptions: its defaults, and how Controls fills the options dialog and ApplyOk takes
 * its values back, choosing the letter range from a table of corpus ranges. Further tests cover
 * how the minimum-skip box depends on the number of search words and the single whole-text item
 * offered when only the entire range may be searched. The ranges come from a small corpus written
 * to a temporary folder, or from the real corpus in the fixture test.
 */
#include "corpus/book_tables.h"
#include "corpus/corpus_files.h"
#include "els/search_options.h"

#include "support/corpus_test.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

// The seven rows as the program computes them from the mini corpus: Genesis 0..16, Exodus
// 17..29, the other books empty at the end.
std::vector<CorpusRange> MiniRanges() {
    test::TempDir dir;
    test::WriteMiniCorpus(dir.Path(), test::SampleVerses());
    BookTables tables;
    // A failed load is reported without stopping the test, so each caller's check for seven rows
    // also catches it.
    if (!tables.Load(dir / kTanachIdx))
        ADD_FAILURE() << "mini corpus index not accepted";
    return tables.corpusRanges;
}

TEST(SearchOptions, StartWithTheFirstRangeAndTheDefaults) {
    // Constructing from ranges takes row 0's start and end: 0 and 304849 here.
    const std::vector<CorpusRange> ranges = {{"All the Torah", 0, 304849},
                                             {"All the Tanach", 0, 1197041}};
    const SearchOptions o(ranges);
    EXPECT_EQ(o.rangeStart, 0u);
    EXPECT_EQ(o.rangeEnd, 304849u);
    EXPECT_EQ(o.negativeSkips, 1);
    EXPECT_EQ(o.cyclic, 0);
    EXPECT_EQ(o.maxWidth, 100);
    EXPECT_EQ(o.maxHeight, 100);
    EXPECT_EQ(o.rangeIndex, 0);
    EXPECT_EQ(o.minSkipOnly, 0);
    EXPECT_EQ(o.minSkipChoice, 1);
    EXPECT_EQ(o.entireRangeOnly, 0);
    EXPECT_EQ(o.reverseForDisplay, 1);
    EXPECT_EQ(o.RangeItems(ranges), (std::vector<std::string>{"All the Torah", "All the Tanach"}));
}

TEST(SearchOptions, ChoosingABookTakesItsLetterRange) {
    const std::vector<CorpusRange> ranges = MiniRanges();
    ASSERT_EQ(ranges.size(), 7u);
    SearchOptions o(ranges);
    EXPECT_EQ(o.RangeItems(ranges)[3], "Exodus");
    // Controls(1) fills the dialog for one search word. Changing only rangeIndex and pressing OK
    // takes row 3's letters, 17 to 29.
    SearchOptionsControls c = o.Controls(1);
    c.rangeIndex = 3;
    o.ApplyOk(c, 1, ranges);
    EXPECT_EQ(o.rangeIndex, 3);
    EXPECT_EQ(o.rangeStart, 17u);
    EXPECT_EQ(o.rangeEnd, 29u);

    // An index that names no row (a saved search may carry any number) keeps the range.
    for (int bad : {-1, 7, 1000}) {
        SearchOptionsControls b = o.Controls(1);
        b.rangeIndex = bad;
        b.maxWidth = 40;
        SearchOptions after = o;
        after.ApplyOk(b, 1, ranges);
        EXPECT_EQ(after.rangeIndex, 3) << bad;
        EXPECT_EQ(after.rangeStart, 17u) << bad;
        EXPECT_EQ(after.rangeEnd, 29u) << bad;
        EXPECT_EQ(after.maxWidth, 40) << bad; // the other controls still count
    }
}

using SearchOptionsCorpus = test::CorpusTest;

// Needs the real corpus files. Row 0 ends at 304849 and row 3 spans 78069..141599.
TEST_F(SearchOptionsCorpus, ChoosingExodusOfTheRealCorpus) {
    const std::filesystem::path dir = Corpus();
    BookTables tables;
    ASSERT_TRUE(tables.Load(dir / kTanachIdx));
    SearchOptions o(tables.corpusRanges);
    EXPECT_EQ(o.rangeEnd, 304849u); // "All the Torah"
    SearchOptionsControls c = o.Controls(0);
    c.rangeIndex = 3;
    o.ApplyOk(c, 0, tables.corpusRanges);
    EXPECT_EQ(o.rangeStart, 78069u);
    EXPECT_EQ(o.rangeEnd, 141599u);
}

// Below two words the box is enabled and follows minSkipChoice. From two words on it is disabled
// and shows 1. Both Controls and MinSkipForSearch also store the shown value in minSkipOnly, while
// minSkipChoice keeps the user's choice.
TEST(SearchOptions, MinimumSkipIsTheChoiceOnlyBelowTwoWords) {
    struct Case {
        std::size_t words;
        int choice;
        bool boxEnabled;
        int boxValue; // also the value the search uses
    };
    const Case cases[] = {{0, 0, true, 0},  {1, 0, true, 0},  {1, 1, true, 1},
                          {2, 0, false, 1}, {2, 1, false, 1}, {31, 0, false, 1}};
    for (const Case& c : cases) {
        SearchOptions o;
        o.minSkipChoice = c.choice;
        const SearchOptionsControls controls = o.Controls(c.words);
        EXPECT_EQ(controls.minSkipEnabled, c.boxEnabled) << c.words << " words";
        EXPECT_EQ(controls.minSkip, c.boxValue) << c.words << " words";
        EXPECT_EQ(o.MinSkipForSearch(c.words), c.boxValue) << c.words << " words";
        EXPECT_EQ(o.minSkipOnly, c.boxValue) << c.words << " words";
        EXPECT_EQ(o.minSkipChoice, c.choice) << "a search never changes the user's choice";
    }
}

TEST(SearchOptions, OkWithTwoWordsKeepsTheOneWordChoice) {
    const std::vector<CorpusRange> ranges = MiniRanges();
    SearchOptions o(ranges);

    // One word: the user unchecks the box.
    SearchOptionsControls c = o.Controls(1);
    c.minSkip = 0;
    o.ApplyOk(c, 1, ranges);
    EXPECT_EQ(o.minSkipChoice, 0);
    EXPECT_EQ(o.MinSkipForSearch(1), 0);

    // A second word: the box shows checked and disabled, OK must not record that as a choice.
    c = o.Controls(2);
    EXPECT_FALSE(c.minSkipEnabled);
    EXPECT_EQ(c.minSkip, 1);
    // With two words OK ignores the disabled box's 1, so minSkipChoice keeps the 0 set with one
    // word.
    o.ApplyOk(c, 2, ranges);
    EXPECT_EQ(o.minSkipChoice, 0);
    EXPECT_EQ(o.MinSkipForSearch(2), 1);

    // Back to one word: the last one-word choice shows again.
    EXPECT_EQ(o.Controls(1).minSkip, 0);
    EXPECT_EQ(o.MinSkipForSearch(1), 0);
}

TEST(SearchOptions, EntireRangeOnlyOffersOneItemForTheWholeText) {
    const std::vector<CorpusRange> ranges = MiniRanges();
    SearchOptions o(ranges);
    o.entireRangeOnly = 1;
    // rangeIndex 4 is set only to show that it is overridden. The list has a single item, the
    // controls show index 0 disabled, and OK stores the range 0..0.
    o.rangeIndex = 4;
    EXPECT_EQ(o.RangeItems(ranges), std::vector<std::string>{kEntireRangeItem});
    SearchOptionsControls c = o.Controls(1);
    EXPECT_FALSE(c.rangeEnabled);
    EXPECT_EQ(c.rangeIndex, 0);
    o.ApplyOk(c, 1, ranges);
    EXPECT_EQ(o.rangeIndex, 0);
    EXPECT_EQ(o.rangeStart, 0u);
    EXPECT_EQ(o.rangeEnd, 0u);
}

} // namespace
} // namespace tavlon
