// The concordance sweep of one language, and the search that runs both languages on their own
// workers.

#include "text_search/concordance_search.h"

#include "base/diagnostics.h"
#include "corpus/hebrew_letters.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <sstream>

namespace tavlon {
namespace {

using Letters = std::vector<std::uint32_t>;

// Records what a sweep reports; may cancel after a number of results.
class Recorder : public ConcordanceClient {
public:
    void OnTextResult(TextLanguage language, std::uint32_t letterNumber) override {
        std::lock_guard lock(mutex_);
        EXPECT_EQ(finals_[language], 0) << "a result after the final report";
        results[language].push_back(letterNumber);
        if (cancel && results[language].size() == cancelAfter)
            cancel->store(1);
    }
    void OnTextSearchFinished(TextLanguage language) override { Final(language, finished); }
    void OnTextSearchCancelled(TextLanguage language) override { Final(language, cancelled); }

    // Waits until every language in languages has made its final report.
    bool WaitForFinals(std::initializer_list<TextLanguage> languages) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] {
            for (TextLanguage l : languages)
                if (finals_[l] == 0)
                    return false;
            return true;
        });
    }

    Letters results[2];
    int finished[2] = {0, 0};
    int cancelled[2] = {0, 0};
    std::atomic<int>* cancel = nullptr;
    std::size_t cancelAfter = 0;

private:
    void Final(TextLanguage language, int* counter) {
        std::lock_guard lock(mutex_);
        ++counter[language];
        ++finals_[language];
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    int finals_[2] = {0, 0};
};

// The offset of each space-separated word of an English text in its stream.
Letters WordOffsets(const std::string& english) {
    Letters offsets;
    std::istringstream words(english);
    std::uint32_t at = 0;
    for (std::string word; words >> word; at += static_cast<std::uint32_t>(word.size()))
        offsets.push_back(at);
    return offsets;
}

const std::string kGenesis = "God said Let there be light and God saw the light that it was good "
                             "and God divided the light";
// God: words 0, 7, 16; light: words 5, 10, 19.

struct SweepRun {
    Recorder client;
    std::atomic<int> cancel{0};
    std::atomic<std::uint32_t> progress{0};
};

void Sweep(SweepRun& run, const std::filesystem::path& file, TextLanguage language,
           std::vector<std::string> terms, std::uint32_t distance, bool matchCase = true) {
    LanguageSearch search;
    search.language = language;
    search.textFile = file;
    search.terms = std::move(terms);
    search.distance = distance;
    search.matchCase = matchCase;
    SweepLanguage(search, run.client, run.cancel, run.progress);
}

TEST(ConcordanceSweep, DistanceDecidesWhichStepsGiveResults) {
    test::TempDir dir;
    const auto file = dir.Write("Bible.dat", test::EnglishStream(kGenesis));
    const Letters w = WordOffsets(kGenesis);
    auto at = [&](std::initializer_list<int> words) {
        Letters letters;
        for (int i : words)
            letters.push_back(w[i] + 1);
        return letters;
    };
    struct Case {
        std::vector<std::string> terms;
        std::uint32_t distance;
        Letters expected;
    } cases[] = {
        // No limit: every step gives a row, at the earlier of the two current occurrences,
        // until the term that moves has no next occurrence.
        {{"God", "light"}, 0, at({0, 5, 7, 10, 16})},
        {{"light", "God"}, 0, at({0, 5, 7, 10, 16})},
        // "God saw the light": 9 characters from the start of one to the start of the other.
        {{"God", "light"}, 9, at({5, 7})},
        {{"God", "light"}, 8, at({5})},
        // One term: every occurrence, whatever the distance.
        {{"God"}, 1, at({0, 7, 16})},
        // The same term twice is at distance 0 from itself, at each step.
        {{"light", "light"}, 200, at({5, 5, 10, 10, 19})},
    };
    for (const Case& c : cases) {
        SweepRun run;
        Sweep(run, file, kEnglishText, c.terms, c.distance);
        EXPECT_EQ(run.client.results[kEnglishText], c.expected)
            << c.terms[0] << " ... distance " << c.distance;
        EXPECT_EQ(run.client.finished[kEnglishText], 1);
        EXPECT_EQ(run.client.cancelled[kEnglishText], 0);
        // The furthest occurrence found: the last of the term that did not run out.
        EXPECT_GE(run.progress.load(), c.expected.back() - 1);
    }
}

TEST(ConcordanceSweep, LanguagesWithoutResultsEndAtOnce) {
    test::TempDir dir;
    const auto file = dir.Write("Bible.dat", test::EnglishStream(kGenesis));
    // A term that does not occur, one without letters, and a text that cannot be read.
    const std::vector<std::pair<std::filesystem::path, std::vector<std::string>>> cases = {
        {file, {"God", "Satan"}},
        {file, {"light", "1:2"}},
        {dir / "missing.dat", {"God"}},
    };
    for (const auto& [path, terms] : cases) {
        SweepRun run;
        Sweep(run, path, kEnglishText, terms, 0);
        EXPECT_TRUE(run.client.results[kEnglishText].empty()) << terms[1 % terms.size()];
        EXPECT_EQ(run.client.finished[kEnglishText], 1);
        EXPECT_EQ(run.progress.load(), 0u);
    }
}

TEST(ConcordanceSweep, AOneLetterTermOnTheLastLetterIsAResult) {
    test::TempDir dir;
    // "crt tkvhr": the text ends with a resh.
    const std::string text = test::HebrewStream("crt tkvhr", true);
    const auto file = dir.Write("Tanach.dat", text);
    SweepRun run;
    Sweep(run, file, kHebrewText, {KeyboardToHebrew("r")}, 200);
    const std::uint32_t last = static_cast<std::uint32_t>(text.size());
    EXPECT_EQ(run.client.results[kHebrewText], (Letters{2, last}));
    EXPECT_EQ(run.client.finished[kHebrewText], 1);
}

TEST(ConcordanceSweep, CancelIsSeenAfterEveryStep) {
    test::TempDir dir;
    const auto file = dir.Write("Bible.dat", test::EnglishStream(kGenesis));
    // Cancelled by the client while it takes the second result: nothing more comes.
    SweepRun run;
    run.client.cancel = &run.cancel;
    run.client.cancelAfter = 2;
    Sweep(run, file, kEnglishText, {"the"}, 0, false);
    EXPECT_EQ(run.client.results[kEnglishText].size(), 2u);
    EXPECT_EQ(run.client.cancelled[kEnglishText], 1);
    EXPECT_EQ(run.client.finished[kEnglishText], 0);
    // Cancelled before it starts: the first occurrences are looked for, then it stops.
    SweepRun early;
    early.cancel = 1;
    Sweep(early, file, kEnglishText, {"God", "light"}, 0);
    EXPECT_TRUE(early.client.results[kEnglishText].empty());
    EXPECT_EQ(early.client.cancelled[kEnglishText], 1);
}

// A result call that does not return until released: the search is running meanwhile.
class BlockingClient : public Recorder {
public:
    void OnTextResult(TextLanguage language, std::uint32_t letterNumber) override {
        if (language == kEnglishText && !blocked_) {
            blocked_ = true;
            arrived.set_value();
            release.get_future().wait();
        }
        Recorder::OnTextResult(language, letterNumber);
    }
    std::promise<void> arrived, release;

private:
    bool blocked_ = false;
};

class ConcordanceSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteMiniCorpus(dir.Path(), test::SampleVerses());
        query.englishText = dir / "Bible.dat";
        query.hebrewText = dir / "Tanach.dat";
    }
    test::TempDir dir;
    ConcordanceQuery query;
};

TEST_F(ConcordanceSearchTest, BothLanguagesRunAtOnceAndEachEndsOnce) {
    // "In the beginning / And the earth was / Now these are the names"; the Hebrew verses
    // "crtah, crt / vtrm vh,v / utkv anu, nkfho".
    query.englishTerms = {"the"};
    query.hebrewTerms = {KeyboardToHebrew("t")};
    query.matchCase = true;
    DiagnosticCapture diagnostics;
    BlockingClient client;
    ConcordanceSearch search;
    EXPECT_FALSE(search.Start(query)) << "no client";
    search.SetClient(&client);
    ConcordanceQuery empty = query;
    empty.englishTerms.clear();
    empty.hebrewTerms.clear();
    EXPECT_FALSE(search.Start(empty));

    ASSERT_TRUE(search.Start(query));
    EXPECT_EQ(search.TotalLength(), 47u + 30u);
    client.arrived.get_future().wait();
    EXPECT_TRUE(search.Running());
    EXPECT_FALSE(search.Start(query)) << "a worker is still running";
    EXPECT_EQ(diagnostics.Lines(),
              (std::vector<std::string>{
                  "E_FAIL: ConcordanceSearch::Start - no client set",
                  "E_FAIL: ConcordanceSearch::Start - no terms given",
                  "E_FAIL: ConcordanceSearch::Start - search already in progress",
              }));
    client.release.set_value();
    ASSERT_TRUE(client.WaitForFinals({kEnglishText, kHebrewText}));
    search.Wait();
    EXPECT_FALSE(search.Running());

    // English: every word that begins with "the" ("these" too); Hebrew: every aleph.
    EXPECT_EQ(client.results[kEnglishText], (Letters{3, 18, 32, 40}));
    EXPECT_EQ(client.results[kHebrewText], (Letters{3, 9, 11, 19}));
    EXPECT_EQ(client.finished[kEnglishText] + client.finished[kHebrewText], 2);
    EXPECT_EQ(client.cancelled[kEnglishText] + client.cancelled[kHebrewText], 0);
    EXPECT_GT(search.Percent(), 0);
    EXPECT_LE(search.Percent(), 100);
}

TEST_F(ConcordanceSearchTest, ACancelledSearchEndsBothLanguagesAndTheNextOneRuns) {
    query.englishTerms = {"e"};
    query.hebrewTerms = {KeyboardToHebrew("t")};
    {
        BlockingClient blocking;
        ConcordanceSearch search;
        search.SetClient(&blocking);
        ASSERT_TRUE(search.Start(query));
        blocking.arrived.get_future().wait();
        search.Cancel();
        blocking.release.set_value();
        ASSERT_TRUE(blocking.WaitForFinals({kEnglishText, kHebrewText}));
        // English stopped after the result it was on; Hebrew stopped or had already ended.
        EXPECT_EQ(blocking.results[kEnglishText].size(), 1u);
        EXPECT_EQ(blocking.cancelled[kEnglishText], 1);
        EXPECT_EQ(blocking.cancelled[kHebrewText] + blocking.finished[kHebrewText], 1);

        // The same search object runs a Hebrew-only search to its end.
        Recorder next;
        search.SetClient(&next);
        ConcordanceQuery hebrewOnly = query;
        hebrewOnly.englishTerms.clear();
        ASSERT_TRUE(search.Start(hebrewOnly));
        ASSERT_TRUE(next.WaitForFinals({kHebrewText}));
        search.Wait();
        EXPECT_EQ(next.results[kHebrewText], (Letters{3, 9, 11, 19}));
        EXPECT_EQ(next.finished[kHebrewText], 1);
        EXPECT_TRUE(next.results[kEnglishText].empty());
        EXPECT_EQ(next.finished[kEnglishText] + next.cancelled[kEnglishText], 0);
    }
}

TEST_F(ConcordanceSearchTest, DestroyingARunningSearchStopsIt) {
    query.englishTerms = {"e"};
    Recorder client;
    {
        ConcordanceSearch search;
        search.SetClient(&client);
        ASSERT_TRUE(search.Start(query));
    } // cancels and waits
    EXPECT_EQ(client.finished[kEnglishText] + client.cancelled[kEnglishText], 1);
}

} // namespace
} // namespace tavlon
