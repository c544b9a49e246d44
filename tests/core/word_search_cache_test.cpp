// The engine with the minimum-skip cache: what it stores, and how a later search uses it.

#include "els/word_search.h"

#include "corpus/hebrew_letters.h"
#include "els/min_skip_cache.h"
#include "support/els_fixture.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

using test::ElsText;
using test::WaitingClient;

// "tc" occurs forwards at skip 6 (from 2) and 20 (from 32), backwards at 24; nothing below 6.
const std::string kText = KeyboardToHebrew("zztzzzzzczzzzzzzzzzzzzzzzzzzzzzztzzzzzzzzzzzzzzzzzzzc");

struct CachedSearch {
    explicit CachedSearch(ElsText& text, MinSkipCache& cache) {
        search.SetClient(&client);
        search.SetCache(&cache);
        search.SetPrescanDepth(3);
        params.locator = &text.Index();
        params.fileId = "_";
        params.minSkipOnly = 1;
        params.negativeSkips = 1;
        dat = text.Dat();
    }
    int Run(int firstSkip, int lastSkip) {
        EXPECT_TRUE(search.SetSearchParam(dat, params));
        SearchWord w;
        w.word = KeyboardToHebrew("tc");
        w.firstSkip = firstSkip;
        w.lastSkip = lastSkip;
        search.AddWord(w);
        EXPECT_TRUE(search.Run());
        return client.Wait();
    }
    CWordSearch search;
    WaitingClient client;
    SearchParams params;
    std::filesystem::path dat;
};

TEST(WordSearchCache, StoresTheMinimumAndScansOnlyItNextTime) {
    ElsText text(kText);
    MinSkipCache cache;
    {
        CachedSearch first(text, cache);
        ASSERT_EQ(first.Run(1, 20000), kSearchHasResults);
        ASSERT_EQ(first.search.Occurrences(0).size(), 1u);
        EXPECT_EQ(first.search.Occurrences(0)[0].skip, 6u);
    }
    const auto hit = cache.Lookup(MinSkipRecord::Key(KeyboardToHebrew("tc"), 1, 0, 0, 0, "_"));
    ASSERT_TRUE(hit.found);
    EXPECT_TRUE(hit.exact);
    EXPECT_EQ(hit.skip, 6);

    // The second search scans skip 6 alone, counted position by position in both directions.
    CachedSearch second(text, cache);
    ASSERT_EQ(second.Run(1, 20000), kSearchHasResults);
    ASSERT_EQ(second.search.Occurrences(0).size(), 1u);
    EXPECT_EQ(second.search.Occurrences(0)[0].skip, 6u);
    const std::uint32_t positionsAtSkip6 = static_cast<std::uint32_t>(kText.size()) - 6;
    EXPECT_EQ(second.search.wordDone.load(), 2 * positionsAtSkip6);
}

TEST(WordSearchCache, ResultsStayInsideTheSkipRangeTheUserGave) {
    ElsText text(kText);
    MinSkipCache cache;
    CachedSearch first(text, cache);
    ASSERT_EQ(first.Run(1, 20000), kSearchHasResults); // the cache now says: minimum skip 6
    // A search limited to skips 1..5 must not report the cached skip 6.
    CachedSearch narrow(text, cache);
    EXPECT_EQ(narrow.Run(1, 5), kSearchNoResults);
    EXPECT_TRUE(narrow.search.Occurrences(0).empty());
}

TEST(WordSearchCache, NotFoundRecordRaisesOnlyTheFirstSkip) {
    ElsText text(kText);
    MinSkipCache cache;
    {
        CachedSearch first(text, cache);
        EXPECT_EQ(first.Run(1, 4), kSearchNoResults); // nothing up to skip 4: "tcX" at 4
    }
    auto hit = cache.Lookup(MinSkipRecord::Key(KeyboardToHebrew("tc"), 1, 0, 0, 0, "_"));
    ASSERT_TRUE(hit.found);
    EXPECT_FALSE(hit.exact);
    EXPECT_EQ(hit.skip, 4);
    // A wider search starts at skip 4 (no prescan) and proves the minimum, replacing the bound.
    CachedSearch wider(text, cache);
    ASSERT_EQ(wider.Run(1, 20000), kSearchHasResults);
    EXPECT_EQ(wider.search.Occurrences(0)[0].skip, 6u);
    hit = cache.Lookup(MinSkipRecord::Key(KeyboardToHebrew("tc"), 1, 0, 0, 0, "_"));
    EXPECT_TRUE(hit.exact);
    EXPECT_EQ(hit.skip, 6);
}

} // namespace
} // namespace tavlon
