// els_bench: the ELS engine on the real corpus, end to end through CWordSearch, beside a
// brute-force search of the same words. Run from the program folder, or with --home DIR or
// TAVLON_HOME naming the folder that holds Tanach.dat and Tanach.idx.
//
//   FullTanach/<word>/engine       one word, every occurrence, skips 1..20000, both directions
//   FullTanach/<word>/brute_force  the same word and range searched the plain way
//   MinSkipTorah/five_words        five words, minimum-skip mode, prescan 3, no cache
//   Growth/Israel/<range>          one full-mode word over Genesis, the Torah, the Tanach
//   Threads/Israel/<n>             Israel over the Tanach on n threads (1, and one per core)
//
// After the table it prints, per word, engine time / brute-force time (the whole search, and
// the engine's scans alone) and whether both found the same number of occurrences.

#include "brute_force_els.h"

#include "base/binary_io.h"
#include "base/program_dir.h"
#include "corpus/book_tables.h"
#include "corpus/corpus_files.h"
#include "corpus/hebrew_letters.h"
#include "corpus/text_index.h"
#include "els/word_search.h"

#include "bench_program.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tavlon::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLastSkip = 20000;

struct Corpus {
    std::filesystem::path dat;
    std::vector<std::uint8_t> letters; // Windows-1255 letters, as the engine compares them
    VerseIndex index;
    CorpusRange torah, tanach, genesis;
};

Corpus& TheCorpus() {
    static Corpus corpus;
    return corpus;
}

bool LoadCorpus(const std::filesystem::path& dir) {
    Corpus& c = TheCorpus();
    c.dat = dir / kTanachDat;
    std::string bytes, error;
    if (!ReadWholeFile(c.dat, bytes, &error)) {
        std::fprintf(stderr, "els_bench: %s\n", error.c_str());
        return false;
    }
    c.letters.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        c.letters[i] = StreamByteToHebrew(static_cast<std::uint8_t>(bytes[i]));
    BookTables tables;
    if (!tables.Load(dir / kTanachIdx, &error) || !c.index.Open(dir / kTanachIdx)) {
        std::fprintf(stderr, "els_bench: %s\n",
                     error.empty() ? "cannot open Tanach.idx" : error.c_str());
        return false;
    }
    c.torah = tables.corpusRanges[0];
    c.tanach = tables.corpusRanges[1];
    c.genesis = tables.corpusRanges[2];
    return true;
}

struct NamedWord {
    const char* name;
    const char* keys; // the word typed on the Hebrew keyboard layout
};

const NamedWord kFullWords[] = {
    {"Torah", ",urv"},   {"Moses", "nav"},   {"Aaron", "tvri"},
    {"Israel", "hartk"}, {"Sabbath", "ac,"}, {"YHWH", "hvuv"},
};

// Not Torah, Moses, Aaron, Israel and Sabbath: all five stand in the plain text of the Torah,
// so their minimum skip is 1 and their skip-1 occurrences (46, 1005, 303, 591 and 211 over
// both directions) make some 1.7 * 10^12 combinations, more than any run can take. Of these five
// only Torah is found by the prescan; the other four first occur above skip 3, so their main scans
// run, and each has a single occurrence at its minimum skip.
const NamedWord kMinSkipWords[] = {
    {"Torah", ",urv"},      {"Mordecai", "nrsfh"},    {"Shechinah", "afhbv"},
    {"Jeremiah", "hrnhvu"}, {"Jerusalem", "hruakho"},
};

// Letters as the engine keeps them: Hebrew letters only, finals in their regular form.
std::string HebrewWord(const char* keys) {
    return FoldFinals(KeyboardToHebrew(keys));
}

// Hands the engine's reports to the benchmark thread.
class WaitingClient : public SearchClient {
public:
    void OnResult(const ElsResult&) override { ++results_; }
    void OnWordsScanned() override { scannedAt_ = Clock::now(); }
    void OnSearchDone(int code) override {
        std::lock_guard lock(mutex_);
        code_ = code;
        done_.notify_all();
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        code_ = -1;
        results_ = 0;
        scannedAt_.reset();
    }
    int Wait() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return code_ >= 0; });
        return code_;
    }
    // Read after Wait: the worker wrote them before OnSearchDone.
    std::uint64_t Results() const { return results_; }
    std::optional<Clock::time_point> ScannedAt() const { return scannedAt_; }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    int code_ = -1;
    std::uint64_t results_ = 0;
    std::optional<Clock::time_point> scannedAt_;
};

struct EngineOutcome {
    int code = -1;
    std::uint64_t occurrences = 0; // over all words
    std::uint64_t results = 0;
    std::uint64_t combinations = 0;
    double scanSeconds = 0; // until OnWordsScanned, or the whole search when it ends before
    double seconds = 0;
    double scannedShare = 0;          // wordDone / wordTotal of the last word
    std::vector<std::uint32_t> skips; // per word, the skip of its first occurrence (0: none)
};

// One whole search: parameters, words, Run, and the wait for OnSearchDone.
class EngineRunner {
public:
    EngineRunner() { engine_.SetClient(&client_); }

    EngineOutcome Search(const std::vector<std::string>& words, const CorpusRange& range,
                         bool minSkipOnly) {
        Corpus& corpus = TheCorpus();
        SearchParams params;
        params.rangeStart = range.first;
        params.rangeEnd = range.last;
        params.negativeSkips = 1;
        params.minSkipOnly = minSkipOnly ? 1 : 0;
        params.maxWidth = params.maxHeight = 100;
        params.locator = &corpus.index;
        params.fileId = "_";

        client_.Reset();
        const Clock::time_point start = Clock::now();
        EngineOutcome out;
        if (!engine_.SetSearchParam(corpus.dat, params))
            return out;
        for (const std::string& letters : words) {
            SearchWord word;
            word.word = letters;
            word.firstSkip = 1;
            word.lastSkip = kLastSkip;
            engine_.AddWord(word);
        }
        if (!engine_.Run())
            return out;
        out.code = client_.Wait();
        const Clock::time_point end = Clock::now();
        out.seconds = std::chrono::duration<double>(end - start).count();
        out.scanSeconds =
            std::chrono::duration<double>(client_.ScannedAt().value_or(end) - start).count();
        out.results = client_.Results();
        out.combinations = engine_.comboTotal.load();
        const std::uint32_t total = engine_.wordTotal.load();
        out.scannedShare = total ? double(engine_.wordDone.load()) / total : 0;
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::vector<Occurrence>& list = engine_.Occurrences(static_cast<int>(i));
            out.occurrences += list.size();
            out.skips.push_back(list.empty() ? 0 : list.front().skip);
        }
        return out;
    }

    void SetPrescanDepth(int depth) { engine_.SetPrescanDepth(depth); }
    void SetThreadCount(unsigned threads) { engine_.SetThreadCount(threads); }

private:
    WaitingClient client_;
    CWordSearch engine_;
};

// What each full-mode benchmark saw, for the summary after the table.
struct Seen {
    double msPerSearch = 0;
    double scanMs = 0; // the engine's scans alone
    std::uint64_t occurrences = 0;
    bool limit = false;
};
std::map<std::string, Seen> engineSeen, bruteSeen;
std::string minSkipSummary;
std::map<unsigned, double> threadMs; // Israel over the Tanach, by thread count

void SetCommonCounters(benchmark::State& state, std::uint64_t occurrences, double scannedShare) {
    state.counters["occurrences"] = double(occurrences);
    // Share of the positions of both passes visited: below 100 when the limit ended the search.
    state.counters["scanned_pct"] = 100.0 * scannedShare;
}

// The search once per iteration, the whole searches' and their scans' seconds summed; false
// (the benchmark marked failed) when the engine refused it.
bool SearchEachIteration(benchmark::State& state, EngineRunner& runner,
                         const std::vector<std::string>& words, const CorpusRange& range,
                         bool minSkipOnly, EngineOutcome& last, double& seconds,
                         double& scanSeconds) {
    for (auto _ : state) {
        last = runner.Search(words, range, minSkipOnly);
        if (last.code < 0) {
            state.SkipWithError("the engine refused the search");
            return false;
        }
        seconds += last.seconds;
        scanSeconds += last.scanSeconds;
    }
    return true;
}

void FullEngine(benchmark::State& state, const NamedWord& w) {
    const std::vector<std::string> words{HebrewWord(w.keys)};
    EngineRunner runner;
    EngineOutcome last;
    double seconds = 0, scanSeconds = 0;
    if (!SearchEachIteration(state, runner, words, TheCorpus().tanach, false, last, seconds,
                             scanSeconds))
        return;
    const double n = double(state.iterations());
    SetCommonCounters(state, last.occurrences, last.scannedShare);
    state.counters["code"] = last.code;
    state.counters["results"] = double(last.results);
    state.counters["scan_ms"] = 1000.0 * scanSeconds / n;
    engineSeen[w.name] = {1000.0 * seconds / n, 1000.0 * scanSeconds / n, last.occurrences,
                          last.code == kSearchLimitExceeded};
}

void FullBruteForce(benchmark::State& state, const NamedWord& w) {
    const std::string word = HebrewWord(w.keys);
    const Corpus& corpus = TheCorpus();
    BruteForceOutcome last;
    double seconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        last = BruteForceEls(corpus.letters, word, 1, kLastSkip, corpus.tanach.first,
                             corpus.tanach.last, true);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(last);
    }
    const double units = 2.0 * (corpus.tanach.last - corpus.tanach.first);
    SetCommonCounters(state, last.occurrences, double(last.positionsVisited) / units);
    state.counters["limit"] = last.limitExceeded ? 1 : 0;
    const double ms = 1000.0 * seconds / double(state.iterations());
    bruteSeen[w.name] = {ms, ms, last.occurrences, last.limitExceeded};
}

void MinSkipFiveWords(benchmark::State& state) {
    std::vector<std::string> words;
    for (const NamedWord& w : kMinSkipWords)
        words.push_back(HebrewWord(w.keys));
    EngineRunner runner;
    runner.SetPrescanDepth(3);
    EngineOutcome last;
    double seconds = 0, scanSeconds = 0;
    if (!SearchEachIteration(state, runner, words, TheCorpus().torah, true, last, seconds,
                             scanSeconds))
        return;
    state.counters["occurrences"] = double(last.occurrences);
    state.counters["combinations"] = double(last.combinations);
    state.counters["results"] = double(last.results);
    state.counters["code"] = last.code;
    state.counters["scan_ms"] = 1000.0 * scanSeconds / double(state.iterations());
    minSkipSummary.clear();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint32_t skip = last.skips.empty() ? 0 : last.skips[i];
        minSkipSummary += std::string(i ? ", " : "") + kMinSkipWords[i].name + " " +
                          (skip ? std::to_string(skip) : std::string("none"));
    }
}

void GrowthIsrael(benchmark::State& state, const CorpusRange& range) {
    const std::vector<std::string> words{HebrewWord("hartk")};
    EngineRunner runner;
    EngineOutcome last;
    double seconds = 0, scanSeconds = 0;
    if (!SearchEachIteration(state, runner, words, range, false, last, seconds, scanSeconds))
        return;
    state.counters["letters"] = double(range.last - range.first + 1);
    SetCommonCounters(state, last.occurrences, last.scannedShare);
    state.counters["code"] = last.code;
    state.counters["scan_ms"] = 1000.0 * scanSeconds / double(state.iterations());
}

void ThreadsIsrael(benchmark::State& state) {
    const std::vector<std::string> words{HebrewWord("hartk")};
    const auto threads = static_cast<unsigned>(state.range(0));
    EngineRunner runner;
    runner.SetThreadCount(threads);
    EngineOutcome last;
    double seconds = 0, scanSeconds = 0;
    if (!SearchEachIteration(state, runner, words, TheCorpus().tanach, false, last, seconds,
                             scanSeconds))
        return;
    state.counters["occurrences"] = double(last.occurrences);
    threadMs[threads] = 1000.0 * seconds / double(state.iterations());
}

// Real time throughout: the engine works on its own thread, so the benchmark thread's CPU
// time says nothing about it.
} // namespace

bool Prepare(const std::filesystem::path& home) {
    return LoadCorpus(home);
}

void RegisterAll() {
    Corpus& corpus = TheCorpus();
    for (const NamedWord& w : kFullWords) {
        const std::string prefix = std::string("FullTanach/") + w.name;
        benchmark::RegisterBenchmark((prefix + "/engine").c_str(), FullEngine, w)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((prefix + "/brute_force").c_str(), FullBruteForce, w)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("MinSkipTorah/five_words", MinSkipFiveWords)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    const std::pair<const char*, const CorpusRange*> ranges[] = {
        {"Genesis", &corpus.genesis}, {"Torah", &corpus.torah}, {"Tanach", &corpus.tanach}};
    for (const auto& [name, range] : ranges)
        benchmark::RegisterBenchmark((std::string("Growth/Israel/") + name).c_str(), GrowthIsrael,
                                     *range)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RegisterBenchmark("Threads/Israel", ThreadsIsrael)
        ->Arg(1)
        ->Arg(std::max(2u, std::thread::hardware_concurrency()))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void PrintSummary() {
    bool any = false;
    for (const NamedWord& w : kFullWords) {
        const auto e = engineSeen.find(w.name);
        const auto b = bruteSeen.find(w.name);
        if (e == engineSeen.end() || b == bruteSeen.end())
            continue;
        if (!any)
            std::printf("\nWhole Tanach, skips 1..%d, both directions (ms per search)\n"
                        "  word      engine  (scans)  brute force  engine/brute  scans/brute"
                        "  occurrences engine / brute\n",
                        kLastSkip);
        any = true;
        const Seen& en = e->second;
        const Seen& br = b->second;
        std::printf("  %-8s %8.1f %8.1f %12.1f %13.3f %12.3f  %llu / %llu", w.name, en.msPerSearch,
                    en.scanMs, br.msPerSearch, en.msPerSearch / br.msPerSearch,
                    en.scanMs / br.msPerSearch, static_cast<unsigned long long>(en.occurrences),
                    static_cast<unsigned long long>(br.occurrences));
        if (en.limit && br.limit)
            std::printf("   both stopped at the 65,536th match\n");
        else if (!en.limit && !br.limit && en.occurrences == br.occurrences)
            std::printf("   same\n");
        else
            std::printf("\nWARNING: %s: engine %llu occurrences%s, brute force %llu%s\n", w.name,
                        static_cast<unsigned long long>(en.occurrences), en.limit ? " (limit)" : "",
                        static_cast<unsigned long long>(br.occurrences),
                        br.limit ? " (limit)" : "");
    }
    if (threadMs.size() == 2 && threadMs.begin()->second > 0)
        std::printf("\nIsrael over the Tanach: 1 thread %.1f ms, %u threads %.1f ms: %.2fx\n",
                    threadMs.begin()->second, threadMs.rbegin()->first, threadMs.rbegin()->second,
                    threadMs.begin()->second / threadMs.rbegin()->second);
    if (!minSkipSummary.empty())
        std::printf("\nMinimum skips found over the Torah: %s\n", minSkipSummary.c_str());
}

} // namespace tavlon::bench
