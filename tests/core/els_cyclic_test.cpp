// Cyclic ELS searches: a sequence starts in the range and may run on past its end to the end
// of the text. The prescan, an exact cache hit and the main scan must all keep to that, so one
// search gives one answer whichever of them finds it.

#include "els/word_search.h"

#include "corpus/hebrew_letters.h"
#include "els/min_skip_cache.h"
#include "els/occurrence_scan.h"
#include "support/els_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

namespace tavlon {
namespace {

using test::ElsText;
using test::WaitingClient;

struct Search {
    std::string keys;
    std::uint32_t rangeStart = 0;
    std::uint32_t rangeEnd = 0;
    bool cyclic = false;
    bool negative = true;
};

std::string Describe(const Search& s) {
    return s.keys + " " + std::to_string(s.rangeStart) + ".." + std::to_string(s.rangeEnd) +
           (s.cyclic ? " cyclic" : "") + (s.negative ? "" : " forwards only");
}

std::vector<Occurrence> Sorted(std::vector<Occurrence> list) {
    std::sort(list.begin(), list.end(), [](const Occurrence& a, const Occurrence& b) {
        return std::tie(a.start, a.skip, a.reversed) < std::tie(b.start, b.skip, b.reversed);
    });
    return list;
}

// One run of the engine; cache may be null.
std::vector<Occurrence> RunSearch(ElsText& text, const Search& s, bool minSkip, int prescan,
                                  MinSkipCache* cache, int lastSkip = 20000) {
    WaitingClient client;
    CWordSearch search;
    search.SetClient(&client);
    search.SetCache(cache);
    search.SetPrescanDepth(prescan);
    SearchParams params;
    params.rangeStart = s.rangeStart;
    params.rangeEnd = s.rangeEnd;
    params.cyclic = s.cyclic;
    params.negativeSkips = s.negative;
    params.minSkipOnly = minSkip;
    params.maxWidth = params.maxHeight = 10;
    params.locator = &text.Index();
    params.fileId = "_";
    EXPECT_TRUE(search.SetSearchParam(text.Dat(), params));
    SearchWord word;
    word.word = KeyboardToHebrew(s.keys);
    word.lastSkip = lastSkip;
    search.AddWord(word);
    EXPECT_TRUE(search.Run());
    const int code = client.Wait();
    EXPECT_TRUE(code == kSearchHasResults || code == kSearchNoResults) << code;
    return search.Occurrences(0);
}

std::vector<Occurrence> Oracle(const std::string& letters, const Search& s, int lastSkip = 20000) {
    const std::uint32_t end =
        s.rangeEnd ? s.rangeEnd : static_cast<std::uint32_t>(letters.size() - 1);
    return test::OracleOccurrences(letters, KeyboardToHebrew(s.keys), 1,
                                   static_cast<std::uint32_t>(lastSkip), s.rangeStart, end,
                                   s.negative, SearchWord::kDefaultColour, s.cyclic);
}

// The occurrences at the smallest skip, over both directions.
std::vector<Occurrence> AtMinimumSkip(const std::vector<Occurrence>& all) {
    if (all.empty())
        return {};
    const auto m = std::min_element(all.begin(), all.end(), [](const auto& a, const auto& b) {
                       return a.skip < b.skip;
                   })->skip;
    std::vector<Occurrence> kept;
    std::copy_if(all.begin(), all.end(), std::back_inserter(kept),
                 [&](const Occurrence& o) { return o.skip == m; });
    return kept;
}

// A minimum-skip search through every path: prescan or main scan, with a fresh cache, and
// then again with the cache the main scan filled (an exact hit, scanned at one skip).
void ExpectOneAnswer(ElsText& text, const Search& s) {
    const auto expected = Sorted(AtMinimumSkip(Oracle(text.Letters(), s)));
    MinSkipCache cache;
    const struct {
        const char* path;
        int prescan;
        MinSkipCache* cache;
    } paths[] = {
        {"prescan", 3, nullptr},
        {"main scan", 0, &cache},
        {"exact cache hit", 0, &cache},
        {"exact cache hit before the prescan", 3, &cache},
    };
    for (const auto& p : paths) {
        EXPECT_EQ(Sorted(RunSearch(text, s, true, p.prescan, p.cache)), expected)
            << Describe(s) << " through the " << p.path;
    }
    if (!expected.empty() && expected.front().skip > 3) { // the prescan stores nothing
        EXPECT_TRUE(cache
                        .Lookup(MinSkipRecord::Key(KeyboardToHebrew(s.keys), s.negative, s.cyclic,
                                                   s.rangeStart, s.rangeEnd, "_"))
                        .exact)
            << Describe(s);
    }
}

TEST(ElsCyclic, ARunPastTheRangeEndCountsOnlyInACyclicSearch) {
    // "tcd" reads at skip 1 from 38, across the end of the range 0..39, and at skip 5 from 5.
    std::string keys(60, 'z');
    keys.replace(38, 3, "tcd");
    keys[5] = 't', keys[10] = 'c', keys[15] = 'd';
    ElsText text(KeyboardToHebrew(keys));
    const std::string& letters = text.Letters();
    ASSERT_EQ(letters.substr(38, 3), KeyboardToHebrew("tcd"));

    const Search plain{"tcd", 0, 39, false}, cyclic{"tcd", 0, 39, true};
    EXPECT_EQ(Sorted(AtMinimumSkip(Oracle(letters, plain))),
              (std::vector<Occurrence>{{5, 5, 0, 3, 255}}));
    EXPECT_EQ(Sorted(AtMinimumSkip(Oracle(letters, cyclic))),
              (std::vector<Occurrence>{{38, 1, 0, 3, 255}}));
    for (const Search& s : {plain, cyclic, Search{"tcd", 6, 37, true}, Search{"dct", 0, 39, true},
                            Search{"tcd", 0, 38, true}, Search{"tcd", 39, 50, true}})
        ExpectOneAnswer(text, s);
}

TEST(ElsCyclic, EveryPathAgreesWithTheOracleOnRandomTexts) {
    const std::string alphabet = KeyboardToHebrew("tcdsvu");
    ElsText text(test::RandomLetters(900, alphabet, 5));
    std::mt19937 rng(17);
    for (int round = 0; round < 24; ++round) {
        Search s;
        s.keys = test::RandomLetters(3 + rng() % 3, "tcdsvu", rng());
        s.rangeStart = rng() % 400;
        // Every third range runs to the end of the text, where cyclic changes nothing.
        s.rangeEnd = round % 3 == 0 ? 0 : s.rangeStart + 50 + rng() % 400;
        s.cyclic = round % 2 == 0;
        s.negative = round % 4 != 1;
        ExpectOneAnswer(text, s);
    }
}

TEST(ElsCyclic, FullSearchEqualsTheOracleInOrder) {
    // All occurrences, so every anchor past the range end and every bound on the skips counts.
    const std::string alphabet = KeyboardToHebrew("tcdsv");
    ElsText text(test::RandomLetters(1200, alphabet, 8));
    std::mt19937 rng(3);
    for (int round = 0; round < 20; ++round) {
        Search s;
        s.keys = test::RandomLetters(2 + rng() % 4, "tcdsv", rng());
        s.rangeStart = rng() % 300;
        s.rangeEnd = s.rangeStart + 20 + rng() % 500;
        s.cyclic = true;
        s.negative = round % 3 != 0;
        const int lastSkip = 1 + static_cast<int>(rng() % 400);
        const auto expected = Oracle(text.Letters(), s, lastSkip);
        if (expected.size() > kMatchLimit)
            continue;
        EXPECT_EQ(RunSearch(text, s, false, 0, nullptr, lastSkip), expected)
            << Describe(s) << " skips 1.." << lastSkip;
    }
}

} // namespace
} // namespace tavlon
