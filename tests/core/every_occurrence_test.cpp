// Every occurrence of one word, streamed: the same results as the engine's full search, and
// past the engine's match limit the rest of them too.

#include "els/every_occurrence.h"

#include "corpus/hebrew_letters.h"
#include "support/els_fixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace tavlon {
namespace {

using test::ElsText;

// The letters the random texts are drawn from; ThreadsChangeNothing uses only the first four, so
// that its short words recur often enough to give over 1000 results.
const std::string kAlphabet = KeyboardToHebrew("tcdsvuzjyh");

// Colour 99 is the same value GoesPastTheMatchLimit passes to the oracle, so that whole results
// can be compared with it.
SearchWord Word(const char* keys, int first, int last) {
    SearchWord w;
    w.word = KeyboardToHebrew(keys);
    w.firstSkip = first;
    w.lastSkip = last;
    w.colour = 99;
    return w;
}

SearchParams Params(ElsText& text) {
    SearchParams params;
    params.locator = &text.Index();
    params.fileId = "_";
    params.maxWidth = params.maxHeight = 10;
    return params;
}

// Collects each result in the order the stream hands it on, and leaves the search's return code in
// code; nullptr means no cancel flag is watched.
std::vector<ElsResult> Stream(ElsText& text, const SearchParams& params, const SearchWord& word,
                              int& code) {
    std::vector<ElsResult> results;
    code = SearchEveryOccurrence(text.Dat(), params, word, nullptr,
                                 [&](const ElsResult& r) { results.push_back(r); });
    return results;
}

// Each case runs the engine through a client, waits for its final code, then checks the stream
// field by field against the engine's results at the same index, so both the set and the order
// must agree.
TEST(EveryOccurrence, GivesTheEnginesResultsInItsOrder) {
    ElsText text(test::RandomLetters(3000, kAlphabet, 11));
    struct Case {
        const char* keys;
        int lo, hi;
        std::uint32_t rangeStart, rangeEnd;
        bool negative, cyclic;
    } cases[] = {
        {"tcd", 1, 400, 0, 0, true, false},      // the whole text, both directions
        {"sv", 3, 900, 100, 2000, true, false},  // a sub-range: batches of more than one
        {"utu", 1, 300, 0, 2999, true, false},   // a palindrome: one pass
        {"jyh", 2, 700, 500, 1500, false, true}, // cyclic, forwards only
    };
    for (const Case& c : cases) {
        SearchParams params = Params(text);
        params.rangeStart = c.rangeStart;
        params.rangeEnd = c.rangeEnd;
        params.negativeSkips = c.negative;
        params.cyclic = c.cyclic;

        CWordSearch engine;
        test::WaitingClient client;
        engine.SetClient(&client);
        ASSERT_TRUE(engine.SetSearchParam(text.Dat(), params));
        SearchWord word = Word(c.keys, c.lo, c.hi);
        engine.AddWord(word);
        ASSERT_TRUE(engine.Run());
        // The engine runs apart from the test thread; the test waits on the client for its final
        // code before reading client.results.
        const int engineCode = client.Wait();
        ASSERT_EQ(engineCode, kSearchHasResults) << c.keys;

        int code = -1;
        const std::vector<ElsResult> streamed = Stream(text, params, word, code);
        EXPECT_EQ(code, kSearchHasResults) << c.keys;
        ASSERT_EQ(streamed.size(), client.results.size()) << c.keys;
        for (std::size_t i = 0; i < streamed.size(); ++i) {
            const ElsResult &a = streamed[i], &b = client.results[i];
            EXPECT_TRUE(a.occurrences == b.occurrences && a.width == b.width &&
                        a.height == b.height && a.topLeft == b.topLeft &&
                        a.rowWidth == b.rowWidth && a.location == b.location)
                << c.keys << " result " << i;
        }
    }
}

// With other cores finding the matches while the caller's thread hands them on, the results
// are the ones one thread gives, in its order, and onResult is called on the caller's thread.
TEST(EveryOccurrence, ThreadsChangeNothing) {
    // 20,000 letters from four gives each short word well over 1000 occurrences in the range
    // 1000..15000, which the check below demands before threads are compared.
    ElsText text(test::RandomLetters(20000, kAlphabet.substr(0, 4), 3));
    struct Case {
        const char* keys;
        int lo, hi;
        bool negative, cyclic;
    } cases[] = {
        {"tcd", 1, 3000, true, false}, {"ds", 2, 900, true, true}, {"tct", 1, 500, true, false}};
    for (const Case& c : cases) {
        SearchParams params = Params(text);
        params.rangeStart = 1000;
        params.rangeEnd = 15000;
        params.negativeSkips = c.negative;
        params.cyclic = c.cyclic;
        std::vector<ElsResult> one;
        // The trailing 1 runs the search on one thread; its results and code are the reference for
        // the 2- and 4-thread runs.
        const int oneCode = SearchEveryOccurrence(
            text.Dat(), params, Word(c.keys, c.lo, c.hi), nullptr,
            [&](const ElsResult& r) { one.push_back(r); }, 1);
        ASSERT_GT(one.size(), 1000u) << c.keys;
        for (unsigned threads : {2u, 4u}) {
            std::vector<ElsResult> many;
            const std::thread::id caller = std::this_thread::get_id();
            bool elsewhere = false;
            const int code = SearchEveryOccurrence(
                text.Dat(), params, Word(c.keys, c.lo, c.hi), nullptr,
                [&](const ElsResult& r) {
                    // Set if any call arrives on a thread other than the test's; the test expects
                    // every call on its own thread.
                    elsewhere |= std::this_thread::get_id() != caller;
                    many.push_back(r);
                },
                threads);
            EXPECT_EQ(code, oneCode);
            EXPECT_FALSE(elsewhere);
            ASSERT_EQ(many.size(), one.size()) << c.keys << " threads " << threads;
            for (std::size_t i = 0; i < one.size(); ++i) {
                ASSERT_EQ(many[i].occurrences, one[i].occurrences) << c.keys << " row " << i;
                ASSERT_EQ(many[i].location, one[i].location) << c.keys << " row " << i;
                ASSERT_EQ(many[i].topLeft, one[i].topLeft);
                ASSERT_EQ(many[i].rowWidth, one[i].rowWidth);
            }
        }
    }
}

TEST(EveryOccurrence, GoesPastTheMatchLimit) {
    // All aleph: 'tt' stands at every start and skip, 79,800 times at skips 1..399, beyond the
    // 65,535 at which the engine gives up.
    ElsText text(std::string(400, static_cast<char>(0xE0)));
    SearchParams params = Params(text);
    // Worked count: at skip d a 400-letter text has 400−d starts, and the sum over d = 1..399 is
    // 399·400/2 = 79,800. The oracle, also given negative skips, returns that same count, so the
    // palindrome's backward finds do not double it.
    params.negativeSkips = 1;
    const SearchWord word = Word("tt", 1, 399);
    int code = -1;
    const std::vector<ElsResult> streamed = Stream(text, params, word, code);
    EXPECT_EQ(code, kSearchHasResults);
    // Only the first occurrence of each streamed result is compared with the oracle's list, index
    // by index.
    const auto expected =
        test::OracleOccurrences(text.Letters(), word.word, 1, 399, 0, 399, true, 99);
    ASSERT_EQ(expected.size(), 79800u);
    ASSERT_EQ(streamed.size(), expected.size());
    for (std::size_t i = 0; i < streamed.size(); ++i)
        ASSERT_EQ(streamed[i].occurrences.front(), expected[i]) << i;
}

TEST(EveryOccurrence, EndsWithTheEnginesCodes) {
    ElsText text(KeyboardToHebrew("tctctctctc"));
    SearchParams params = Params(text);
    int code = -1;
    // A word whose keys appear nowhere in the text gives no calls and ends with kSearchNoResults.
    EXPECT_TRUE(Stream(text, params, Word("zj", 1, 5), code).empty());
    EXPECT_EQ(code, kSearchNoResults);

    // Cancel is already set before the search starts, so it must end with kSearchCancelled and
    // never call onResult, which fails the test if called.
    std::atomic<int> cancel{1};
    EXPECT_EQ(SearchEveryOccurrence(text.Dat(), params, Word("tc", 1, 5), &cancel,
                                    [](const ElsResult&) { ADD_FAILURE() << "a result"; }),
              kSearchCancelled);
    // A data file that does not exist ends the search with kSearchFailed.
    EXPECT_EQ(SearchEveryOccurrence(text.Dat().parent_path() / "missing.dat", params,
                                    Word("tc", 1, 5), nullptr, [](const ElsResult&) {}),
              kSearchFailed);
}

} // namespace
} // namespace tavlon
