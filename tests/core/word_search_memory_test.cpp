// A text handed to the engine in memory is searched exactly as the same text read from its
// file.

#include "els/word_search.h"

#include "corpus/hebrew_letters.h"
#include "support/els_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavlon {
namespace {

using test::ElsText;
using test::WaitingClient;

// Each word is searched up to skip 60; its other fields keep their defaults.
SearchWord Word(const char* keys) {
    SearchWord w;
    w.word = KeyboardToHebrew(keys);
    w.lastSkip = 60;
    return w;
}

// code stays -1 when Run refuses to start, so a refusal on one side shows up as a difference from
// the other.
struct Outcome {
    int code = -1;
    std::vector<ElsResult> results;
    std::vector<std::vector<Occurrence>> lists;
};

// A fresh engine and client for each call, so nothing from a previous search carries over.
// inMemory chooses between handing the engine the letters directly and giving it the path of the
// text's file.
Outcome Search(bool inMemory, ElsText& text, const SearchParams& params,
               const std::vector<SearchWord>& words) {
    CWordSearch engine;
    WaitingClient client;
    engine.SetClient(&client);
    if (inMemory) {
        // The codes the engine compares: the stored letters with their high bits set.
        auto letters = std::make_shared<std::vector<std::uint8_t>>();
        for (char c : text.Letters())
            letters->push_back(static_cast<std::uint8_t>(c) | 0xC0);
        EXPECT_TRUE(engine.SetSearchText(letters, params));
    } else {
        EXPECT_TRUE(engine.SetSearchParam(text.Dat(), params));
    }
    // Taken by copy because AddWord can write the filtered letters back into the word it is given.
    for (SearchWord w : words)
        engine.AddWord(w);
    Outcome outcome;
    if (!engine.Run())
        return outcome;
    outcome.code = client.Wait();
    outcome.results = client.results;
    // One list per word, in the order the words were added.
    for (std::size_t i = 0; i < words.size(); ++i)
        outcome.lists.push_back(engine.Occurrences(static_cast<int>(i)));
    return outcome;
}

TEST(WordSearchMemory, SameResultsAsTheFileEntry) {
    ElsText text(test::RandomLetters(4000, KeyboardToHebrew("tcdsvuzjyh"), 11));
    struct Case {
        std::uint32_t rangeStart, rangeEnd;
        int negativeSkips, cyclic, minSkipOnly;
    };
    // rangeEnd 0 stands for the whole text, as in the file-based tests.
    const Case cases[] = {
        {0, 0, 0, 0, 1},      // the whole text, minimum skips
        {0, 0, 1, 0, 0},      // both directions, every skip
        {500, 2600, 1, 1, 1}, // a range that a cyclic search may run past
        {900, 3999, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SearchParams params;
        params.locator = &text.Index();
        params.fileId = "_";
        params.rangeStart = c.rangeStart;
        params.rangeEnd = c.rangeEnd;
        params.negativeSkips = c.negativeSkips;
        params.cyclic = c.cyclic;
        params.minSkipOnly = c.minSkipOnly;
        const std::vector<SearchWord> words = {Word("tcds"), Word("vuzj")};
        // The same parameters and words go through both entries, file first.
        const Outcome file = Search(false, text, params, words);
        const Outcome memory = Search(true, text, params, words);
        SCOPED_TRACE(testing::Message() << "range " << c.rangeStart << ".." << c.rangeEnd);
        // The file search must find something, or the comparisons below would be empty.
        EXPECT_EQ(file.code, kSearchHasResults);
        EXPECT_EQ(memory.code, file.code);
        EXPECT_EQ(memory.lists, file.lists);
        // Checked before indexing, so a shorter memory list stops here instead of reading past its
        // end.
        ASSERT_EQ(memory.results.size(), file.results.size());
        for (std::size_t i = 0; i < file.results.size(); ++i) {
            EXPECT_EQ(memory.results[i].occurrences, file.results[i].occurrences);
            EXPECT_EQ(memory.results[i].topLeft, file.results[i].topLeft);
            EXPECT_EQ(memory.results[i].rowWidth, file.results[i].rowWidth);
            EXPECT_EQ(memory.results[i].location, file.results[i].location);
        }
    }
}

// The client, locator and file id are all given, so the refusal can come only from the missing
// text.
TEST(WordSearchMemory, RefusesNoText) {
    CWordSearch engine;
    WaitingClient client;
    engine.SetClient(&client);
    ElsText text("abc");
    SearchParams params;
    params.locator = &text.Index();
    params.fileId = "_";
    EXPECT_FALSE(engine.SetSearchText(nullptr, params));
}

} // namespace
} // namespace tavlon
