#include "base/search_session.h"

#include "els/search_progress.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

// What a window enables and shows at one moment.
struct Shown {
    bool begin, cancel, results;
    int stage;
    const char* status;
};

void ExpectShown(const SearchSession& s, Shown expected) {
    EXPECT_EQ(s.CanBegin(), expected.begin);
    EXPECT_EQ(s.CanCancel(), expected.cancel);
    EXPECT_EQ(s.CanUseResults(), expected.results);
    EXPECT_EQ(s.Stage(), expected.stage);
    EXPECT_EQ(s.StatusText(), expected.status);
}

TEST(SearchSession, ElsWindowThroughASearchAndTheNext) {
    SearchSession s = ElsSearchSession();
    ExpectShown(s, {true, false, false, -1, "No Search"});
    EXPECT_EQ(ElsPhaseOf(s), ElsSearchPhase::kIdle);
    EXPECT_EQ(s.CountText(), ""); // nothing searched, nothing counted

    ASSERT_TRUE(s.Begin());
    EXPECT_FALSE(s.Begin()); // one search at a time
    ExpectShown(s, {false, true, false, 0, "Scanning Word"});
    EXPECT_EQ(ElsPhaseOf(s), ElsSearchPhase::kScanningWords);
    EXPECT_TRUE(s.SetPercent(40));
    EXPECT_FALSE(s.SetPercent(40)); // unchanged: nothing to redraw
    s.AddResults(3);
    EXPECT_FALSE(s.CanUseResults()); // not while it runs

    s.NextStage();
    ExpectShown(s, {false, true, false, 1, "Scanning Proximity"});
    EXPECT_EQ(s.Percent(), 0); // the bar starts again for the combinations
    EXPECT_TRUE(s.SetPercent(250));
    EXPECT_EQ(s.Percent(), 100);

    EXPECT_EQ(s.CountText(), "3 results"); // as the rows arrive

    s.Finish();
    ExpectShown(s, {true, false, true, -1, "Search Done"});
    EXPECT_EQ(s.ResultCount(), 3u);
    EXPECT_EQ(s.Percent(), 100); // done: the bar is full
    EXPECT_EQ(s.CountText(), "3 results");
    EXPECT_FALSE(s.SetPercent(50)); // a late timer tick after the end moves nothing
    EXPECT_EQ(s.Percent(), 100);

    // The next search starts empty; a search that finds nothing leaves nothing to export.
    ASSERT_TRUE(s.Begin());
    EXPECT_EQ(s.ResultCount(), 0u);
    s.Finish();
    ExpectShown(s, {true, false, false, -1, "Search Done"});
}

TEST(SearchSession, CancelAndAStartThatFails) {
    SearchSession s = ElsSearchSession();
    ASSERT_TRUE(s.Begin());
    s.AddResults(2);
    s.Cancel();
    EXPECT_TRUE(s.CancelRequested());
    ExpectShown(s, {false, false, false, 0, "Scanning Word"}); // still running until done
    s.Finish();
    ExpectShown(s, {true, false, true, -1, "Search Done"}); // the rows found before the cancel
    EXPECT_EQ(s.CountText(), "2 results, search cancelled");
    EXPECT_EQ(s.Percent(), 0);

    // A word past the engine's limit ends the search: the count says which word.
    ASSERT_TRUE(s.Begin());
    s.AddResults(1);
    s.SetLimitReached("תורה");
    s.Finish();
    EXPECT_EQ(s.CountText(), "1 result, limit reached for תורה");
    ASSERT_TRUE(s.Begin());
    s.AddResults(1234567);
    s.Finish();
    EXPECT_EQ(s.CountText(), "1,234,567 results"); // the next search forgets the limit

    // The engine refuses to start: idle again, as a window that has not searched yet.
    ASSERT_TRUE(s.Begin());
    s.StartFailed();
    ExpectShown(s, {true, false, false, -1, "No Search"});
    s.Cancel(); // nothing runs: no effect
    EXPECT_FALSE(s.CancelRequested());
}

TEST(SearchSession, SearchInPartsEndsWithItsLastPart) {
    SearchSession s; // the text search: no status text, one part per language
    ASSERT_TRUE(s.Begin(2));
    s.AddResults(1);
    EXPECT_FALSE(s.EndPart());
    EXPECT_TRUE(s.Running());
    EXPECT_TRUE(s.EndPart());
    ExpectShown(s, {true, false, true, -1, ""});
    EXPECT_FALSE(s.EndPart()); // a late report after the end changes nothing
    EXPECT_TRUE(s.CanBegin());

    ASSERT_TRUE(s.Begin(1));
    EXPECT_TRUE(s.EndPart());
    s.NextStage();
    EXPECT_EQ(s.Stage(), -1);
}

} // namespace
} // namespace tavlon
