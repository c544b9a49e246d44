// The four engines on their background tasks, where threads meet: two ELS searches sharing one
// minimum-skip cache, a cancel in each phase of an ELS search, engines destroyed right after
// their last notification, searches cancelled and started again (from the owner's thread and
// from inside the last notification), and a closing owner that answers blocking hand-offs.
// The ThreadSanitizer build runs these (scripts/tsan_tests.sh).

#include "base/diagnostics.h"
#include "corpus/hebrew_letters.h"
#include "els/min_skip_cache.h"
#include "els/word_search.h"
#include "gematria/gematria_methods.h"
#include "gematria/gematria_search.h"
#include "import/import_pipeline_worker.h"
#include "support/blocking_hand_off.h"
#include "support/els_fixture.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"
#include "text_search/concordance_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

namespace tavlon {
namespace {

using test::ElsText;
using test::WaitingClient;

const std::string kAlphabet = KeyboardToHebrew("tcdsvuzjyh");

SearchWord Word(const char* keys, int first = 1, int last = 20000) {
    SearchWord w;
    w.word = KeyboardToHebrew(keys);
    w.firstSkip = first;
    w.lastSkip = last;
    return w;
}

SearchParams ParamsFor(ElsText& text) {
    SearchParams params;
    params.locator = &text.Index();
    params.fileId = "_";
    params.negativeSkips = 1;
    params.maxWidth = params.maxHeight = 10;
    return params;
}

// Sets the parameters and the words and starts the search.
bool StartEls(CWordSearch& search, ElsText& text, const SearchParams& params,
              std::vector<SearchWord> words) {
    if (!search.SetSearchParam(text.Dat(), params))
        return false;
    for (SearchWord& w : words)
        search.AddWord(w);
    return search.Run();
}

TEST(EngineThreads, TwoElsSearchesAtOnceShareOneMinimumSkipCache) {
    ElsText text(test::RandomLetters(20000, kAlphabet, 17));
    SearchParams params = ParamsFor(text);
    params.minSkipOnly = 1;
    const std::vector<SearchWord> wordsA = {Word("tcd"), Word("svu")};
    const std::vector<SearchWord> wordsB = {Word("tcd"), Word("zjy")};

    // What each search finds on its own, without a cache.
    auto alone = [&](const std::vector<SearchWord>& words) {
        CWordSearch search;
        WaitingClient client;
        search.SetClient(&client);
        search.SetPrescanDepth(0);
        EXPECT_TRUE(StartEls(search, text, params, words));
        client.Wait();
        std::vector<std::vector<Occurrence>> lists;
        for (std::size_t i = 0; i < words.size(); ++i)
            lists.push_back(search.Occurrences(static_cast<int>(i)));
        return lists;
    };
    const auto expectedA = alone(wordsA);
    const auto expectedB = alone(wordsB);
    ASSERT_FALSE(expectedA[0].empty());

    // Twice: first the searches fill the cache at once, then both read it at once.
    MinSkipCache cache;
    for (int round = 0; round < 2; ++round) {
        CWordSearch a, b;
        WaitingClient clientA, clientB;
        a.SetClient(&clientA);
        b.SetClient(&clientB);
        a.SetCache(&cache);
        b.SetCache(&cache);
        // No prescan: a word found by it is not stored, and the cache is what is shared here.
        a.SetPrescanDepth(0);
        b.SetPrescanDepth(0);
        ASSERT_TRUE(StartEls(a, text, params, wordsA));
        ASSERT_TRUE(StartEls(b, text, params, wordsB));
        clientA.Wait();
        clientB.Wait();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(a.Occurrences(i), expectedA[i]) << "round " << round << " word " << i;
            EXPECT_EQ(b.Occurrences(i), expectedB[i]) << "round " << round << " word " << i;
        }
        EXPECT_EQ(cache.Size(), 3u) << "one record per word, the shared one kept once";
    }
}

// A client that can hold its first result until the owner lets it go.
class HoldingClient : public WaitingClient {
public:
    void OnResult(const ElsResult& result) override {
        WaitingClient::OnResult(result);
        if (hold && !held_.exchange(true)) {
            holding = true;
            released_.wait();
        }
    }
    void Release() { release_.set_value(); }

    bool hold = false;
    std::atomic<bool> holding{false};

private:
    std::atomic<bool> held_{false};
    std::promise<void> release_;
    std::shared_future<void> released_ = release_.get_future().share();
};

TEST(EngineThreads, ACancelInEachPhaseOfAnElsSearchEndsItWithCodeZero) {
    ElsText text(test::RandomLetters(1000000, kAlphabet, 23));
    struct Phase {
        const char* name;
        std::function<void(SearchParams&, CWordSearch&)> setUp;
        std::vector<SearchWord> words;
        std::function<bool(const CWordSearch&, const HoldingClient&)> reached;
    } phases[] = {
        {"prescan",
         [](SearchParams& p, CWordSearch& s) {
             p.minSkipOnly = 1;
             s.SetPrescanDepth(1000000); // "k" never occurs: the prescan goes on and on
         },
         {Word("tck")},
         [](const CWordSearch& s, const HoldingClient&) { return s.prescanSkip.load() > 0; }},
        {"main scan",
         [](SearchParams&, CWordSearch&) {},
         {Word("tcdsvuz", 1, 100000)},
         [](const CWordSearch& s, const HoldingClient&) { return s.wordDone.load() > 0; }},
        {"combinations",
         [](SearchParams& p, CWordSearch&) { p.rangeEnd = 5000; },
         {Word("tc", 1, 50), Word("ds", 1, 50)},
         [](const CWordSearch&, const HoldingClient& c) { return c.holding.load(); }},
    };
    for (Phase& phase : phases) {
        CWordSearch search;
        HoldingClient client;
        client.engine = &search;
        client.hold = true;
        search.SetClient(&client);
        SearchParams params = ParamsFor(text);
        phase.setUp(params, search);
        ASSERT_TRUE(StartEls(search, text, params, phase.words)) << phase.name;
        while (!phase.reached(search, client) && search.inProgress.load())
            std::this_thread::yield();
        ASSERT_TRUE(phase.reached(search, client)) << phase.name;
        search.Cancel(); // from the owner's thread, while the worker is inside the phase
        if (client.holding)
            client.Release();
        EXPECT_EQ(client.Wait(), kSearchCancelled) << phase.name;
        EXPECT_EQ(client.inProgressAtDone, 0) << phase.name;
        EXPECT_TRUE(search.Wait()) << phase.name;
        if (client.holding) {
            EXPECT_EQ(client.results.size(), 1u) << "no result after the cancel";
        }
    }
}

TEST(EngineThreads, AnElsSearchRestartedFromInsideItsLastNotification) {
    ElsText text(test::RandomLetters(3000, kAlphabet, 5));
    class Chaining : public WaitingClient {
    public:
        void OnSearchDone(int code) override {
            if (++dones == 1) {
                waitRefused = !engine->Wait(); // its own worker: refused, not a deadlock
                restarted = engine->Run();     // runs on this thread once this call returns
            }
            WaitingClient::OnSearchDone(code);
        }
        int dones = 0;
        bool waitRefused = false, restarted = false;
    };
    DiagnosticCapture diagnostics;
    CWordSearch search;
    Chaining client;
    client.engine = &search;
    search.SetClient(&client);
    ASSERT_TRUE(StartEls(search, text, ParamsFor(text), {Word("tcd", 1, 400)}));
    const auto expected = test::OracleOccurrences(text.Letters(), KeyboardToHebrew("tcd"), 1, 400,
                                                  0, 2999, true, 255);
    // Both searches end; the second one ran with the same words.
    EXPECT_EQ(client.Wait(), kSearchHasResults);
    ASSERT_TRUE(search.Wait());
    EXPECT_EQ(client.dones, 2);
    EXPECT_TRUE(client.waitRefused);
    EXPECT_EQ(diagnostics.Lines(),
              std::vector<std::string>{
                  "E_FAIL: BackgroundTask::Wait - called from its own worker thread"});
    EXPECT_TRUE(client.restarted);
    EXPECT_EQ(search.Occurrences(0), expected);
    EXPECT_FALSE(search.Busy());
}

TEST(EngineThreads, AClosingOwnerAnswersTheHandOffsUntilTheEngineIsIdle) {
    // Every client call is handed to the owner's thread, the worker waiting for each, as a
    // window's blocking calls are. The owner cancels during the results and dispatches until
    // the engine is idle, then destroys it.
    ElsText text(test::RandomLetters(5000, kAlphabet, 5));
    test::BlockingHandOff handOff;
    auto search = std::make_unique<CWordSearch>();
    class HandingClient : public SearchClient {
    public:
        HandingClient(test::BlockingHandOff& handOff, CWordSearch& search)
            : handOff_(handOff), search_(search) {}
        void OnResult(const ElsResult&) override {
            handOff_.Send([this] { ++results; });
        }
        void OnWordsScanned() override {
            handOff_.Send([] {});
        }
        void OnSearchDone(int code) override {
            handOff_.Send([this, code] {
                doneCode = code;
                busyAtDone = search_.Busy();
            });
        }
        int results = 0, doneCode = -1; // on the owner's thread only
        bool busyAtDone = false;

    private:
        test::BlockingHandOff& handOff_;
        CWordSearch& search_;
    } client(handOff, *search);
    search->SetClient(&client);
    ASSERT_TRUE(StartEls(*search, text, ParamsFor(text), {Word("tc", 1, 50), Word("ds", 1, 50)}));
    while (client.results == 0 && search->Busy())
        handOff.Dispatch();
    ASSERT_GT(client.results, 0);
    search->Cancel();
    while (search->Busy())
        handOff.Dispatch();
    search.reset();
    EXPECT_EQ(client.doneCode, kSearchCancelled);
    EXPECT_TRUE(client.busyAtDone);
}

// --- Gematria, concordance, import on the small corpus ---

class GematriaCollector : public GematriaSearchClient {
public:
    void OnFound(std::uint32_t position, const std::string&, GematriaUnit) override {
        positions.push_back(position);
        if (hold && positions.size() == 1) {
            holding.set_value();
            released.wait();
        }
    }
    void OnDone(int code) override {
        std::lock_guard lock(mutex_);
        codes.push_back(code);
        changed_.notify_all(); // the last act: the test may destroy the engine from here on
    }
    // The code of the next search to end.
    int WaitDone() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return codes.size() > waited_; });
        return codes[waited_++];
    }

    std::vector<std::uint32_t> positions;
    std::vector<int> codes;
    bool hold = false;
    std::promise<void> holding, release;
    std::shared_future<void> released = release.get_future().share();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t waited_ = 0;
};

class EngineThreadsMini : public ::testing::Test {
protected:
    void SetUp() override { test::WriteMiniCorpus(dir.Path(), test::SampleVerses()); }
    test::TempDir dir;
};

TEST_F(EngineThreadsMini, AGematriaSearchCancelledAndStartedAgain) {
    CGematriaSearch search(dir / "Tanach.dat");
    GematriaCollector client;
    client.hold = true;
    search.SetClient(&client);
    // Held inside its find (bet-resh-aleph, 203) while the owner cancels.
    ASSERT_TRUE(search.Run(203, kGematriaAbsolute, GematriaUnit::kWords));
    client.holding.get_future().wait();
    search.Cancel();
    client.release.set_value();
    EXPECT_EQ(client.WaitDone(), kGematriaCancelled);
    // Started again at once from the owner's thread: the worker may still be returning.
    ASSERT_TRUE(search.Run(716, kGematriaAbsolute, GematriaUnit::kVerses));
    EXPECT_EQ(client.WaitDone(), kGematriaHasFinds);
    EXPECT_TRUE(search.Wait());
    EXPECT_EQ(client.positions, (std::vector<std::uint32_t>{6, 10}));
}

class ConcordanceCollector : public ConcordanceClient {
public:
    void OnTextResult(TextLanguage language, std::uint32_t letterNumber) override {
        std::unique_lock lock(mutex_);
        results[language].push_back(letterNumber);
        if (language == kEnglishText && hold && !held_) {
            held_ = true;
            lock.unlock();
            holding.set_value();
            released.wait();
        }
    }
    void OnTextSearchFinished(TextLanguage language) override { Final(language, 1); }
    void OnTextSearchCancelled(TextLanguage language) override { Final(language, 0); }
    void WaitForFinals(int n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return static_cast<int>(finals.size()) >= n; });
    }

    std::vector<std::uint32_t> results[2];
    std::vector<std::pair<TextLanguage, int>> finals; // (language, 1 finished / 0 cancelled)
    bool hold = false;
    std::promise<void> holding, release;
    std::shared_future<void> released = release.get_future().share();
    std::function<void(int finalCount)> onFinal; // outside the lock, on the worker

private:
    void Final(TextLanguage language, int finished) {
        int count = 0;
        {
            std::lock_guard lock(mutex_);
            finals.emplace_back(language, finished);
            count = static_cast<int>(finals.size());
        }
        if (onFinal)
            onFinal(count);
        std::lock_guard lock(mutex_);
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
};

TEST_F(EngineThreadsMini, AConcordanceSearchCancelledAndStartedAgainFromItsLastFinalReport) {
    ConcordanceQuery query;
    query.englishText = dir / "Bible.dat";
    query.hebrewText = dir / "Tanach.dat";
    query.englishTerms = {"e"};
    query.hebrewTerms = {KeyboardToHebrew("t")};
    ConcordanceQuery hebrewOnly = query;
    hebrewOnly.englishTerms.clear();

    ConcordanceSearch search;
    ConcordanceCollector client;
    client.hold = true;
    bool restarted = false;
    // Whichever language ends last starts the next search on its own worker's thread.
    client.onFinal = [&](int count) {
        if (count == 2)
            restarted = search.Start(hebrewOnly);
    };
    search.SetClient(&client);
    ASSERT_TRUE(search.Start(query));
    client.holding.get_future().wait();
    search.Cancel();
    client.release.set_value();
    client.WaitForFinals(3);
    ASSERT_TRUE(search.Wait());
    EXPECT_FALSE(search.Running());
    EXPECT_TRUE(restarted);
    ASSERT_EQ(client.finals.size(), 3u);
    // English was cancelled inside its first result; Hebrew was cancelled or had ended.
    EXPECT_EQ(client.results[kEnglishText].size(), 1u);
    EXPECT_TRUE(
        std::count(client.finals.begin(), client.finals.begin() + 2, std::pair{kEnglishText, 0}));
    // The Hebrew-only search ran to its end: every aleph once more.
    EXPECT_EQ(client.finals[2], (std::pair{kHebrewText, 1}));
    const auto& hebrew = client.results[kHebrewText];
    ASSERT_GE(hebrew.size(), 4u);
    EXPECT_EQ(std::vector<std::uint32_t>(hebrew.end() - 4, hebrew.end()),
              (std::vector<std::uint32_t>{3, 9, 11, 19}));
}

class ImportCollector : public ImportClient {
public:
    void OnScanCancelled() override { End("scan cancelled"); }
    void OnScanEnded(const PresentChars&) override {
        if (onScanEnded)
            onScanEnded();
        End("scan ended");
    }
    void OnImportCancelled() override { End("import cancelled"); }
    void OnImportEnded(const ImportResult& result) override {
        ok = result.ok;
        End("import ended");
    }
    void WaitFor(std::size_t n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return reports.size() >= n; });
    }

    std::vector<std::string> reports;
    bool ok = false;
    std::function<void()> onScanEnded;

private:
    void End(const char* report) {
        std::lock_guard lock(mutex_);
        reports.push_back(report);
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
};

ImportJob LowercaseJob(const test::TempDir& dir) {
    ImportJob job;
    job.source = dir.Write("source.txt", "ab cd\nef");
    job.importsFolder = dir / "imports";
    job.title = "Text";
    for (int c = 'a'; c <= 'z'; ++c)
        job.language.charMap[c] = static_cast<std::uint8_t>(c);
    return job;
}

TEST_F(EngineThreadsMini, AnImportStartedFromInsideTheScansEndReport) {
    const ImportJob job = LowercaseJob(dir);
    ImportWorker worker;
    ImportCollector client;
    bool started = false;
    client.onScanEnded = [&] { started = worker.StartImport(job, client); };
    ASSERT_TRUE(worker.StartScan(job.source, true, 0, client));
    client.WaitFor(2);
    ASSERT_TRUE(worker.Wait());
    EXPECT_TRUE(started);
    EXPECT_EQ(client.reports, (std::vector<std::string>{"scan ended", "import ended"}));
    EXPECT_TRUE(client.ok);
}

TEST_F(EngineThreadsMini, EachEngineDestroyedRightAfterItsLastNotification) {
    // The owner hears the end on the worker's thread and destroys the engine at once, while
    // the worker is still returning from that notification.
    {
        ElsText text(test::RandomLetters(2000, kAlphabet, 3));
        auto search = std::make_unique<CWordSearch>();
        WaitingClient client;
        search->SetClient(&client);
        ASSERT_TRUE(StartEls(*search, text, ParamsFor(text), {Word("tcd", 1, 100)}));
        EXPECT_EQ(client.Wait(), kSearchHasResults);
        search.reset();
    }
    {
        auto search = std::make_unique<CGematriaSearch>(dir / "Tanach.dat");
        GematriaCollector client;
        search->SetClient(&client);
        ASSERT_TRUE(search->Run(203, kGematriaAbsolute, GematriaUnit::kWords));
        EXPECT_EQ(client.WaitDone(), kGematriaHasFinds);
        search.reset();
    }
    {
        auto search = std::make_unique<ConcordanceSearch>();
        ConcordanceCollector client;
        search->SetClient(&client);
        ConcordanceQuery query;
        query.englishText = dir / "Bible.dat";
        query.hebrewText = dir / "Tanach.dat";
        query.englishTerms = {"the"};
        query.hebrewTerms = {KeyboardToHebrew("t")};
        ASSERT_TRUE(search->Start(query));
        client.WaitForFinals(2);
        search.reset();
        EXPECT_EQ(client.results[kHebrewText], (std::vector<std::uint32_t>{3, 9, 11, 19}));
    }
    {
        auto worker = std::make_unique<ImportWorker>();
        ImportCollector client;
        ASSERT_TRUE(worker->StartImport(LowercaseJob(dir), client));
        client.WaitFor(1);
        worker.reset();
        EXPECT_TRUE(client.ok);
    }
}

TEST_F(EngineThreadsMini, DestroyingAnEngineFromInsideItsLastNotificationStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    class Destroying : public GematriaSearchClient {
    public:
        void OnFound(std::uint32_t, const std::string&, GematriaUnit) override {}
        void OnDone(int) override { delete engine; }
        CGematriaSearch* engine = nullptr;
    };
    EXPECT_DEATH(
        {
            Destroying client;
            client.engine = new CGematriaSearch(dir / "Tanach.dat");
            client.engine->SetClient(&client);
            client.engine->Run(203, kGematriaAbsolute, GematriaUnit::kWords);
            std::promise<void> never;
            never.get_future().wait(); // until the worker stops the program
        },
        "E_FAIL: BackgroundTask destroyed from its own worker thread");
}

} // namespace
} // namespace tavlon
