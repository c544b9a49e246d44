// The ELS engine against a brute-force oracle and on the edge cases of its scans.

#include "els/word_search.h"

#include "corpus/hebrew_letters.h"
#include "els/combination_phase.h"
#include "els/match_limit.h"
#include "support/els_fixture.h"

#include "base/binary_io.h"
#include "base/diagnostics.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>

namespace tavlon {
namespace {

using test::ElsText;
using test::WaitingClient;

const std::string kAlphabet = KeyboardToHebrew("tcdsvuzjyh"); // ten letters: many matches

struct Engine {
    explicit Engine(ElsText& text) : text(text) {
        search.SetClient(&client);
        client.engine = &search;
        params.locator = &text.Index();
        params.fileId = "_";
    }
    // Sets the parameters, adds the words (keys of the Hebrew layout) and runs to the end.
    int Run(const std::vector<SearchWord>& words) {
        EXPECT_TRUE(search.SetSearchParam(text.Dat(), params));
        for (SearchWord w : words)
            search.AddWord(w);
        if (!search.Run())
            return -1;
        return client.Wait();
    }
    ElsText& text;
    CWordSearch search;
    WaitingClient client;
    SearchParams params;
};

SearchWord Word(const char* keys, int first = 1, int last = 20000, std::uint32_t colour = 255) {
    SearchWord w;
    w.word = KeyboardToHebrew(keys);
    w.firstSkip = first;
    w.lastSkip = last;
    w.colour = colour;
    return w;
}

TEST(WordSearch, FullScanEqualsTheOracleInOrder) {
    ElsText text(test::RandomLetters(3000, kAlphabet, 7));
    struct Case {
        const char* keys;
        int lo, hi;
        std::uint32_t rangeStart, rangeEnd;
        bool negative;
    } cases[] = {
        {"tcd", 1, 400, 0, 0, true},    // whole text (rangeEnd 0)
        {"sv", 3, 50, 100, 2000, true}, // a two-letter word inside a sub-range
        {"utu", 1, 300, 0, 2999, true}, // a palindrome: no backward pass
        {"jyhz", 2, 1000, 10, 2500, false}, {"zzt", 1, 500, 0, 0, true}, // a repeated letter
    };
    for (const Case& c : cases) {
        Engine engine(text);
        engine.params.rangeStart = c.rangeStart;
        engine.params.rangeEnd = c.rangeEnd;
        engine.params.negativeSkips = c.negative;
        engine.params.maxWidth = engine.params.maxHeight = 10;
        const int code = engine.Run({Word(c.keys, c.lo, c.hi, 77)});
        EXPECT_TRUE(code == kSearchHasResults || code == kSearchNoResults) << c.keys;
        const std::uint32_t end = c.rangeEnd ? c.rangeEnd : 2999;
        const auto expected =
            test::OracleOccurrences(text.Letters(), KeyboardToHebrew(c.keys), c.lo, c.hi,
                                    c.rangeStart, end, c.negative, 77);
        ASSERT_FALSE(expected.empty()) << c.keys;
        EXPECT_EQ(engine.search.Occurrences(0), expected) << c.keys;
    }
}

TEST(WordSearch, APalindromeGetsNoBackwardPassWhileTheOtherWordsDo) {
    const std::string letters = test::RandomLetters(200, kAlphabet.substr(0, 4), 5);
    ElsText text(letters);
    Engine engine(text);
    engine.params.negativeSkips = 1;
    engine.params.maxWidth = engine.params.maxHeight = 10;
    engine.Run({Word("tct", 1, 20), Word("tc", 1, 20)});
    const auto palindrome = engine.search.Occurrences(0);
    const auto other = engine.search.Occurrences(1);
    EXPECT_EQ(palindrome,
              test::OracleOccurrences(letters, KeyboardToHebrew("tct"), 1, 20, 0, 199, true, 255));
    EXPECT_EQ(other,
              test::OracleOccurrences(letters, KeyboardToHebrew("tc"), 1, 20, 0, 199, true, 255));
    EXPECT_TRUE(std::none_of(palindrome.begin(), palindrome.end(),
                             [](const Occurrence& o) { return o.reversed; }));
    EXPECT_TRUE(
        std::any_of(other.begin(), other.end(), [](const Occurrence& o) { return o.reversed; }));
}

TEST(WordSearch, RandomWordsAndRangesEqualTheOracle) {
    // Anchor pairs anywhere in the word, ranges inside the text, both directions.
    const std::string letters = test::RandomLetters(2500, kAlphabet.substr(0, 6), 21);
    ElsText text(letters);
    std::mt19937 rng(99);
    for (int round = 0; round < 30; ++round) {
        const std::string keys = test::RandomLetters(2 + rng() % 5, "tcdsvu", rng());
        const std::uint32_t rangeStart = rng() % 500;
        const std::uint32_t rangeEnd = rangeStart + 100 + rng() % 1900;
        const int lo = 1 + static_cast<int>(rng() % 20);
        const int hi = lo + static_cast<int>(rng() % 700);
        Engine engine(text);
        engine.params.rangeStart = rangeStart;
        engine.params.rangeEnd = rangeEnd;
        engine.params.negativeSkips = 1;
        engine.params.maxWidth = engine.params.maxHeight = 10;
        const int code = engine.Run({Word(keys.c_str(), lo, hi)});
        const auto expected = test::OracleOccurrences(letters, KeyboardToHebrew(keys), lo, hi,
                                                      rangeStart, rangeEnd, true, 255);
        if (expected.size() > 65535) {
            // The matches kept are matches, and a direction that passed the limit is named.
            EXPECT_EQ(code, kSearchLimitExceeded);
            EXPECT_FALSE(engine.search.LimitedWords().empty());
            std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> found;
            for (const Occurrence& o : expected)
                found.insert({o.start, o.skip, o.reversed});
            for (const Occurrence& o : engine.search.Occurrences(0))
                EXPECT_TRUE(found.count({o.start, o.skip, o.reversed}));
            continue;
        }
        EXPECT_EQ(engine.search.Occurrences(0), expected)
            << keys << " " << rangeStart << ".." << rangeEnd << " skips " << lo << ".." << hi;
    }
}

// A full-mode word's passes are cut into parts of their anchors and shared across threads;
// whatever the number of threads, the lists, the limit and the results are the ones a single
// thread finds, in its order: random words and ranges, cyclic ranges, and a pass past the limit.
TEST(WordSearch, SplittingThePassesAcrossThreadsChangesNothing) {
    const std::string letters = test::RandomLetters(6000, kAlphabet.substr(0, 5), 5);
    const std::string alephs(400, static_cast<char>(0xE0));
    struct Run {
        int code;
        std::vector<Occurrence> list;
        std::size_t results;
        std::vector<CWordSearch::WordLimit> limited;
    };
    auto run = [](const std::string& text, const SearchWord& word, std::uint32_t rangeStart,
                  std::uint32_t rangeEnd, bool cyclic, unsigned threads) {
        ElsText file(text);
        Engine engine(file);
        engine.params.rangeStart = rangeStart;
        engine.params.rangeEnd = rangeEnd;
        engine.params.cyclic = cyclic;
        engine.params.negativeSkips = 1;
        engine.params.maxWidth = engine.params.maxHeight = 400;
        engine.search.SetThreadCount(threads);
        Run out;
        out.code = engine.Run({word});
        out.list = engine.search.Occurrences(0);
        out.results = engine.client.results.size();
        out.limited = engine.search.LimitedWords();
        return out;
    };
    std::mt19937 rng(4);
    for (int round = 0; round < 12; ++round) {
        const std::string keys = test::RandomLetters(2 + rng() % 4, "tcdsv", rng());
        const std::uint32_t rangeStart = rng() % 1000;
        const std::uint32_t rangeEnd = rangeStart + 2000 + rng() % 3000;
        const bool cyclic = round % 3 == 0;
        const SearchWord word = Word(keys.c_str(), 1 + rng() % 5, 50 + rng() % 2000);
        const Run one = run(letters, word, rangeStart, rangeEnd, cyclic, 1);
        for (unsigned threads : {2u, 5u}) {
            const Run many = run(letters, word, rangeStart, rangeEnd, cyclic, threads);
            EXPECT_EQ(many.code, one.code) << keys << " threads " << threads;
            EXPECT_EQ(many.list, one.list) << keys << " threads " << threads;
            EXPECT_EQ(many.results, one.results) << keys << " threads " << threads;
        }
    }
    // 79,800 matches of one pass: every thread count keeps the same first 65,535.
    const Run one = run(alephs, Word("tt", 1, 399), 0, 0, false, 1);
    ASSERT_EQ(one.code, kSearchLimitExceeded);
    for (unsigned threads : {2u, 3u, 8u}) {
        const Run many = run(alephs, Word("tt", 1, 399), 0, 0, false, threads);
        EXPECT_EQ(many.code, kSearchLimitExceeded);
        EXPECT_EQ(many.list, one.list);
        ASSERT_EQ(many.limited.size(), 1u);
        EXPECT_TRUE(many.limited[0].forward);
    }
}

// A short run of skips is scanned a skip at a time and put in the anchor-pair scan's order:
// the oracle's list, in order, for random words and runs of one to sixteen skips; and a pass
// past the match limit keeps the same first matches as the full scan.
TEST(WordSearch, AFewSkipsGiveTheOraclesOrder) {
    const std::string letters = test::RandomLetters(3000, kAlphabet.substr(0, 4), 13);
    ElsText text(letters);
    std::mt19937 rng(6);
    for (int round = 0; round < 20; ++round) {
        const std::string keys = test::RandomLetters(2 + rng() % 3, "tcds", rng());
        const int lo = 1 + static_cast<int>(rng() % 40);
        const int hi = lo + static_cast<int>(rng() % 16);
        const std::uint32_t rangeStart = rng() % 300;
        const std::uint32_t rangeEnd = rangeStart + 1000 + rng() % 1500;
        Engine engine(text);
        engine.params.rangeStart = rangeStart;
        engine.params.rangeEnd = rangeEnd;
        engine.params.negativeSkips = 1;
        engine.Run({Word(keys.c_str(), lo, hi)});
        const auto expected = test::OracleOccurrences(letters, KeyboardToHebrew(keys), lo, hi,
                                                      rangeStart, rangeEnd, true, 255);
        EXPECT_EQ(engine.search.Occurrences(0), expected) << keys << " skips " << lo << ".." << hi;
    }
    const std::string alephs(6000, static_cast<char>(0xE0));
    ElsText many(alephs);
    std::vector<Occurrence> lists[2];
    for (int few = 0; few < 2; ++few) {
        Engine engine(many);
        engine.params.negativeSkips = 0;
        // 16 skips go a skip at a time, 17 through the anchor-pair scan: the first 65,535
        // matches of skips 1..16 are the same in both.
        EXPECT_EQ(engine.Run({Word("tt", 1, few ? 16 : 17)}), kSearchLimitExceeded);
        lists[few] = engine.search.Occurrences(0);
        ASSERT_EQ(lists[few].size(), 65535u);
    }
    std::erase_if(lists[0], [](const Occurrence& o) { return o.skip == 17; });
    lists[1].resize(lists[0].size());
    EXPECT_EQ(lists[1], lists[0]);
}

TEST(WordSearch, ARangeEndPastTheTextIsTheTextsEnd) {
    // An imported text of two letters whose past-the-end code (the table's entry for code 0)
    // is a letter of the word: a range end past the text, as a saved search may carry, stops
    // at the text's last letter, so nothing is found in the bytes that are not there, and
    // the largest end the field holds is as quick as the text's own end.
    test::TempDir dir;
    const auto dat = dir.Write("imp.dat", std::string("\x01\x02", 2));
    LineIndex lines;
    ByteWriter idx;
    idx.WriteU32(2);
    idx.WriteU32(0);
    ASSERT_TRUE(lines.Open(dir.Write("imp.idx", idx.Data())));
    std::uint8_t table[256] = {};
    table[0] = 'Z';
    table[1] = 'A';
    table[2] = 'B';
    for (const std::uint32_t rangeEnd : {0u, 1u, 10u, 0xFFFFFFFFu}) {
        for (const char* keys : {"BZ", "AB"}) {
            WaitingClient client;
            CWordSearch search;
            search.SetClient(&client);
            SearchParams params;
            params.translate = 1;
            params.translationTable = table;
            params.rangeEnd = rangeEnd;
            params.cyclic = rangeEnd == 10; // a cyclic run also ends with the text
            params.locator = &lines;
            params.fileId = "imp0001";
            ASSERT_TRUE(search.SetSearchParam(dat, params));
            SearchWord word;
            word.word = keys;
            word.lastSkip = 3;
            search.AddWord(word);
            ASSERT_TRUE(search.Run());
            client.Wait();
            const std::vector<Occurrence> expected =
                keys[0] == 'A' ? std::vector<Occurrence>{{0, 1, 0, 2, 255}}
                               : std::vector<Occurrence>{};
            EXPECT_EQ(search.Occurrences(0), expected) << keys << " to " << rangeEnd;
        }
    }
}

TEST(WordSearch, RefusesBadStarts) {
    ElsText text(KeyboardToHebrew("tczzzzzz")); // "tc" occurs once: 31 words, one combination
    DiagnosticCapture diagnostics;
    Engine engine(text);
    EXPECT_EQ(engine.Run({}), -1); // no words
    std::vector<SearchWord> many(32, Word("tc"));
    EXPECT_EQ(engine.Run(many), -1);
    many.pop_back();
    EXPECT_EQ(engine.Run(many), kSearchHasResults); // 31 words run

    // A word that keeps one letter after filtering is not added; the filtered letters are
    // written back, finals folded.
    SearchWord one = Word("t 1");
    SearchWord finals = Word("o l");
    ASSERT_TRUE(engine.search.SetSearchParam(text.Dat(), engine.params));
    engine.search.AddWord(one);
    engine.search.AddWord(finals);
    EXPECT_EQ(one.word, KeyboardToHebrew("t"));
    EXPECT_EQ(finals.word, KeyboardToHebrew("nf"));
    EXPECT_EQ(engine.search.Words().size(), 1u);

    SearchParams bad = engine.params;
    bad.maxWidth = 9;
    EXPECT_FALSE(engine.search.SetSearchParam(text.Dat(), bad));
    bad = engine.params;
    bad.locator = nullptr;
    EXPECT_FALSE(engine.search.SetSearchParam(text.Dat(), bad));
    bad = engine.params;
    bad.fileId = "";
    EXPECT_FALSE(engine.search.SetSearchParam(text.Dat(), bad));
    bad = engine.params;
    bad.translate = 1;
    EXPECT_FALSE(engine.search.SetSearchParam(text.Dat(), bad));
    CWordSearch noClient;
    EXPECT_FALSE(noClient.SetSearchParam(text.Dat(), engine.params));

    // Each refusal says why, once, through the diagnostics sink.
    EXPECT_EQ(diagnostics.Lines(), (std::vector<std::string>{
                                       "E_FAIL: CWordSearch::Run - no words given",
                                       "E_FAIL: CWordSearch::Run - exceeded maximum words",
                                       "E_FAIL: SetSearchParam - window too small",
                                       "E_FAIL: SetSearchParam - No index file given",
                                       "E_FAIL: SetSearchParam - Invalid file id",
                                       "E_FAIL: SetSearchParam - No translation table given",
                                       "E_FAIL: SetSearchParam - No search client set",
                                   }));
}

TEST(WordSearch, MissingTextFailsAndClearsInProgressFirst) {
    ElsText text(KeyboardToHebrew("tcdtcd"));
    Engine engine(text);
    ASSERT_TRUE(engine.search.SetSearchParam("/nonexistent/Tanach.dat", engine.params));
    SearchWord w = Word("tc");
    engine.search.AddWord(w);
    ASSERT_TRUE(engine.search.Run());
    EXPECT_EQ(engine.client.Wait(), kSearchFailed);
    EXPECT_EQ(engine.client.inProgressAtDone, 0);
}

TEST(WordSearch, BackwardOccurrenceFields) {
    // The word "tcd" read backwards at skip 4: dalet 0, bet 4, aleph 8.
    ElsText text(KeyboardToHebrew("dzzzczzzt"));
    Engine engine(text);
    engine.params.negativeSkips = 1;
    ASSERT_EQ(engine.Run({Word("tcd", 1, 9)}), kSearchHasResults);
    ASSERT_EQ(engine.search.Occurrences(0).size(), 1u);
    const Occurrence& o = engine.search.Occurrences(0)[0];
    EXPECT_EQ(o.reversed, 1u);
    EXPECT_EQ(o.start, 0u); // the word's last letter
    EXPECT_EQ(o.skip, 4u);
    EXPECT_EQ(o.length, 3u);
}

TEST(WordSearch, MinimumSkipPrescanKeepsOnlyItsSkipInBothDirections) {
    // "tc" at skip 2 forwards (0,2) and backwards (5,7); at skip 3 and more elsewhere.
    ElsText text(KeyboardToHebrew("tzczzczt") + KeyboardToHebrew("zzzzzzzzztzzzzc"));
    Engine engine(text);
    engine.params.negativeSkips = 1;
    engine.params.minSkipOnly = 1;
    engine.search.SetPrescanDepth(3);
    ASSERT_EQ(engine.Run({Word("tc")}), kSearchHasResults);
    const auto& list = engine.search.Occurrences(0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (Occurrence{0, 2, 0, 2, 255}));
    EXPECT_EQ(list[1], (Occurrence{5, 2, 1, 2, 255}));
}

TEST(WordSearch, MinimumSkipMainScanKeepsTheSmallestSkipOverBothDirections) {
    ElsText text(test::RandomLetters(4000, kAlphabet, 11));
    for (int negative = 0; negative <= 1; ++negative) {
        Engine engine(text);
        engine.params.negativeSkips = negative;
        engine.params.minSkipOnly = 1;
        engine.search.SetPrescanDepth(0);
        engine.Run({Word("tcdsv", 1, 20000)});
        const auto all = test::OracleOccurrences(text.Letters(), KeyboardToHebrew("tcdsv"), 1, 4000,
                                                 0, 3999, negative, 255);
        ASSERT_FALSE(all.empty());
        std::uint32_t minimum = UINT32_MAX;
        for (const Occurrence& o : all)
            minimum = std::min(minimum, o.skip);
        std::vector<Occurrence> expected;
        for (const Occurrence& o : all)
            if (o.skip == minimum)
                expected.push_back(o);
        EXPECT_EQ(engine.search.Occurrences(0), expected) << "negative " << negative;
        EXPECT_EQ(engine.search.Words()[0].lastSkip, static_cast<int>(minimum));
    }
}

// Minimum-skip words whose smallest skip lies among the skips tried through the letter bits,
// and past them, with and without a prescan: the list is the oracle's matches at the smallest
// skip, in order. A pass that could have gone past the match limit on its way there is left to
// the main scan, which says so: 66,000 alephs, nine gimels and a bet, whose smallest skip is 10.
TEST(WordSearch, MinimumSkipThroughTheBitsEqualsTheOracle) {
    const std::string letters = test::RandomLetters(5000, kAlphabet.substr(0, 7), 31);
    ElsText text(letters);
    std::mt19937 rng(8);
    std::set<bool> beyondTheBits;
    for (int round = 0; round < 24; ++round) {
        const std::string keys = test::RandomLetters(3 + round % 4, "tcdsvuz", rng());
        const int depth = round % 2 ? 3 : 0;
        const bool negative = round % 3 != 0;
        Engine engine(text);
        engine.params.negativeSkips = negative;
        engine.params.minSkipOnly = 1;
        engine.search.SetPrescanDepth(depth);
        engine.Run({Word(keys.c_str(), 1, 5000)});
        const auto all = test::OracleOccurrences(letters, KeyboardToHebrew(keys), 1, 5000, 0, 4999,
                                                 negative, 255);
        std::uint32_t minimum = UINT32_MAX;
        for (const Occurrence& o : all)
            minimum = std::min(minimum, o.skip);
        std::vector<Occurrence> expected;
        for (const Occurrence& o : all)
            if (o.skip == minimum)
                expected.push_back(o);
        EXPECT_EQ(engine.search.Occurrences(0), expected) << keys << " depth " << depth;
        if (!all.empty())
            beyondTheBits.insert(minimum > 32 + 3);
    }
    EXPECT_EQ(beyondTheBits.size(), 2u); // both kinds of word were met

    std::string alephs(66000, static_cast<char>(0xE0));
    alephs += std::string(9, static_cast<char>(0xE2)) + static_cast<char>(0xE1);
    ElsText many(alephs);
    Engine engine(many);
    engine.params.minSkipOnly = 1;
    engine.params.negativeSkips = 0;
    engine.params.maxWidth = engine.params.maxHeight = 10;
    EXPECT_EQ(engine.Run({Word("tc", 1, 70000)}), kSearchLimitExceeded);
    ASSERT_EQ(engine.search.LimitedWords().size(), 1u);
    EXPECT_TRUE(engine.search.LimitedWords()[0].forward);
}

TEST(WordSearch, AWordPastTheMatchLimitKeepsItsFirstMatchesAndTheSearchGoesOn) {
    // All aleph: 'tt' at every skip, 79,800 matches; 'tc' nowhere, then 'tc' once.
    const std::string alephs(400, static_cast<char>(0xE0));
    const auto expected =
        test::OracleOccurrences(alephs, KeyboardToHebrew("tt"), 1, 399, 0, 399, false, 255);
    ASSERT_GT(expected.size(), 65535u);
    {
        ElsText text(alephs);
        Engine engine(text);
        engine.params.maxWidth = engine.params.maxHeight = 400;
        EXPECT_EQ(engine.Run({Word("tt", 1, 399)}), kSearchLimitExceeded);
        EXPECT_EQ(engine.search.Occurrences(0),
                  std::vector<Occurrence>(expected.begin(), expected.begin() + 65535));
        ASSERT_EQ(engine.search.LimitedWords().size(), 1u);
        EXPECT_EQ(engine.search.LimitedWords()[0].word, 0);
        EXPECT_TRUE(engine.search.LimitedWords()[0].forward);
        EXPECT_FALSE(engine.search.LimitedWords()[0].backward); // a palindrome: one direction
        EXPECT_EQ(engine.client.wordsScanned, 1);
        EXPECT_EQ(engine.client.results.size(), 65535u); // one word: each match is a result
        const std::vector<std::string> texts = {"\xD7\x90\xD7\x90"};
        EXPECT_EQ(LimitedWordNames(engine.search.LimitedWords(), texts), texts[0]);
        EXPECT_NE(MatchLimitMessage(engine.search.LimitedWords(), texts)
                      .find("65,535 matches in one direction for " + texts[0] + " (forwards)."),
                  std::string::npos);
    }
    {
        // The word after the limited one is searched; nothing of it means no results.
        ElsText text(alephs);
        Engine engine(text);
        EXPECT_EQ(engine.Run({Word("tt", 1, 399), Word("tc", 1, 10)}), kSearchLimitExceeded);
        EXPECT_EQ(engine.client.wordsScanned, 1);
        EXPECT_TRUE(engine.client.results.empty());
    }
    {
        // A new search forgets the last one's limit.
        ElsText text(alephs);
        Engine engine(text);
        engine.Run({Word("tt", 1, 399)});
        EXPECT_EQ(engine.Run({Word("tt", 1, 2)}), kSearchHasResults);
        EXPECT_TRUE(engine.search.LimitedWords().empty());
    }
}

TEST(WordSearch, NoOccurrenceEndsWithoutCombinations) {
    ElsText text(KeyboardToHebrew("tctctctctc"));
    Engine engine(text);
    EXPECT_EQ(engine.Run({Word("tc"), Word("zj")}), kSearchNoResults);
    EXPECT_EQ(engine.client.wordsScanned, 1);
    EXPECT_EQ(engine.search.comboTotal.load(), 0u);
}

TEST(WordSearch, OneWordGivesOneColumnResultPerOccurrence) {
    ElsText text(test::RandomLetters(2000, kAlphabet, 3));
    Engine engine(text);
    engine.params.maxHeight = 10;
    ASSERT_EQ(engine.Run({Word("tcd", 1, 200)}), kSearchHasResults);
    const auto& list = engine.search.Occurrences(0);
    ASSERT_EQ(engine.client.results.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ElsResult& r = engine.client.results[i];
        EXPECT_EQ(r.width, 1);
        EXPECT_EQ(r.height, 3);
        EXPECT_EQ(r.rowWidth, static_cast<int>(list[i].skip));
        EXPECT_EQ(r.topLeft, list[i].start);
        std::string location;
        text.Index().FormatLocation(r.topLeft, location);
        EXPECT_EQ(r.location, location);
    }
}

TEST(WordSearch, CancellingEndsWithCodeZero) {
    ElsText text(test::RandomLetters(300000, kAlphabet, 5));
    { // during the scan
        Engine engine(text);
        ASSERT_TRUE(engine.search.SetSearchParam(text.Dat(), engine.params));
        SearchWord w = Word("tcdsvuz");
        engine.search.AddWord(w);
        ASSERT_TRUE(engine.search.Run());
        engine.search.cancel = 1;
        EXPECT_EQ(engine.client.Wait(), kSearchCancelled);
        EXPECT_EQ(engine.client.inProgressAtDone, 0);
    }
    { // during the combinations: cancelled as soon as the words are scanned
        struct CancellingClient : WaitingClient {
            void OnWordsScanned() override { engine->cancel = 1; }
        };
        CancellingClient client;
        CWordSearch search;
        client.engine = &search;
        search.SetClient(&client);
        SearchParams params;
        params.locator = &text.Index();
        params.fileId = "_";
        params.rangeEnd = 5000;
        ASSERT_TRUE(search.SetSearchParam(text.Dat(), params));
        SearchWord a = Word("tc", 1, 50), b = Word("ds", 1, 50);
        search.AddWord(a);
        search.AddWord(b);
        ASSERT_TRUE(search.Run());
        EXPECT_EQ(client.Wait(), kSearchCancelled);
        EXPECT_TRUE(client.results.empty());
    }
}

TEST(CombinationPhase, StraightLinesAndTies) {
    LineBox box;
    // start 3, skip 10: at row width 10 a vertical line in column 3.
    ASSERT_TRUE(StraightLineBox({3, 10, 0, 3, 0}, 10, box));
    EXPECT_EQ(box.minCol, 3u);
    EXPECT_EQ(box.maxCol, 3u);
    EXPECT_EQ(box.minRow, 0u);
    EXPECT_EQ(box.maxRow, 2u);
    // At row width 7 the columns go 3, 6, 2: it wraps round the row edge.
    EXPECT_FALSE(StraightLineBox({3, 3, 0, 3, 0}, 7, box));

    // Two words that lie equally close at row widths 10 and 11: the smaller wins.
    std::vector<Occurrence> lists[2] = {{{0, 11, 0, 3, 1}}, {{2, 10, 0, 3, 2}}};
    std::atomic<int> cancel{0};
    std::atomic<std::uint64_t> total{0}, done{0};
    CombinationInput input{lists, 2, 10, 10, nullptr, &cancel, &total, &done};
    std::vector<ElsResult> results;
    EXPECT_EQ(RunCombinationPhase(input, [&](const ElsResult& r) { results.push_back(r); }),
              kSearchHasResults);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].rowWidth, 10);
    EXPECT_EQ(results[0].width, 3);
    EXPECT_EQ(results[0].height, 3);
    EXPECT_EQ(results[0].topLeft, 0u);
    EXPECT_EQ(results[0].occurrences, (std::vector<Occurrence>{lists[0][0], lists[1][0]}));
    EXPECT_EQ(total.load(), 1u);
    EXPECT_EQ(done.load(), 1u);

    // A combination that fits no row width still counts.
    std::vector<Occurrence> apart[2] = {{{0, 5, 0, 2, 1}}, {{5000, 5, 0, 2, 2}}};
    CombinationInput far{apart, 2, 10, 10, nullptr, &cancel, &total, &done};
    EXPECT_EQ(RunCombinationPhase(far, [&](const ElsResult&) { FAIL(); }), kSearchNoResults);
    EXPECT_EQ(done.load(), 1u);
}

TEST(CombinationPhase, TotalSaturatesInsteadOfWrapping) {
    std::vector<Occurrence> big(70000, Occurrence{0, 1, 0, 2, 0});
    std::vector<Occurrence> lists[4] = {big, big, big, big}; // 70000^4 > 2^64
    std::atomic<int> cancel{1};                              // stop at the first row width
    std::atomic<std::uint64_t> total{0}, done{0};
    CombinationInput input{lists, 4, 10, 10, nullptr, &cancel, &total, &done};
    EXPECT_EQ(RunCombinationPhase(input, [](const ElsResult&) {}), kSearchCancelled);
    EXPECT_EQ(total.load(), UINT64_MAX);
}

} // namespace
} // namespace tavlon
