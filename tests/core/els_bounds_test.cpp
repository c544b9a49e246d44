// The ELS engine on windows wider than the text: a saved search may ask for any number of
// columns, and the search must end as soon as with the text's own width, with the same results.

#include "els/word_search.h"

#include "corpus/hebrew_letters.h"
#include "support/els_fixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace tavlon {
namespace {

std::vector<ElsResult> Search(test::ElsText& text, int width, int height) {
    test::WaitingClient client;
    CWordSearch search;
    search.SetClient(&client);
    SearchParams params;
    params.locator = &text.Index();
    params.fileId = "_";
    params.negativeSkips = 1;
    params.minSkipOnly = 1;
    params.maxWidth = width;
    params.maxHeight = height;
    EXPECT_TRUE(search.SetSearchParam(text.Dat(), params));
    for (const char* keys : {"tc", "ds", "vu"}) {
        SearchWord w;
        w.word = KeyboardToHebrew(keys);
        search.AddWord(w);
    }
    EXPECT_TRUE(search.Run());
    client.Wait();
    return client.results;
}

TEST(ElsWindowBound, AWindowWiderThanTheTextGivesTheTextsOwnResults) {
    test::ElsText text(test::RandomLetters(400, KeyboardToHebrew("tcdsvuzjyh"), 11));
    const std::vector<ElsResult> own = Search(text, 401, 401);
    ASSERT_FALSE(own.empty());
    for (const int size : {402, 100000, INT_MAX}) {
        const std::vector<ElsResult> wide = Search(text, size, size);
        ASSERT_EQ(wide.size(), own.size()) << size;
        for (std::size_t i = 0; i < own.size(); ++i) {
            EXPECT_EQ(wide[i].rowWidth, own[i].rowWidth) << size << " result " << i;
            EXPECT_EQ(wide[i].topLeft, own[i].topLeft) << size << " result " << i;
            EXPECT_EQ(wide[i].width, own[i].width) << size << " result " << i;
            EXPECT_EQ(wide[i].height, own[i].height) << size << " result " << i;
        }
    }
}

} // namespace
} // namespace tavlon
