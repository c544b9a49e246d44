// gematria_bench: the gematria search over the whole Tanach, end to end through
// CGematriaSearch (handing the search to the worker, reading Tanach.dat, the scan, every
// find's text and the client calls), beside a baseline that only reads every byte of
// Tanach.dat once and sums it. Run from the program folder, or with --home DIR or
// TAVLON_HOME naming the folder that holds Tanach.dat.
//
//   Baseline/read_and_sum            reading the file as the engine does + a sum of every byte
//   Search/<unit>/<method>/<value>   one search; finds counted by the client
//   Paired/<unit>/<method>/<value>   a baseline run and a search in turn, each iteration; the
//                                    counter `ratio` is search time / baseline time
//   Scan/<unit>/<loop>/<value>       the unit scanner alone over the text in memory, vector
//                                    loop against the plain loop (the engine's inner loop)
//
// Build in Release in its own folder and run on an otherwise idle machine:
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAVLON_BUILD_TESTS=OFF
//   cmake --build build-bench -j1 --target gematria_bench
//   build-bench/bin/gematria_bench --home build-dev/bin
// After the table it prints each search's time as a multiple of the baseline's, two ways (see
// PrintSummary).

#include "base/program_dir.h"
#include "corpus/corpus_files.h"
#include "gematria/gematria_methods.h"
#include "gematria/gematria_search.h"
#include "gematria/unit_scan.h"

#include "bench_program.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tavlon::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRepetitions = 5;

std::filesystem::path& DataPath() {
    static std::filesystem::path path;
    return path;
}

std::vector<std::uint8_t>& Text() {
    static std::vector<std::uint8_t> text;
    return text;
}

// For the summary: per benchmark, one value for each time the library ran it, the last
// kRepetitions being the repetitions (the runs before only size the iteration count).
// Seconds per iteration for Baseline and Search, search / baseline for Paired.
std::map<std::string, std::vector<double>>& Seen() {
    static std::map<std::string, std::vector<double>> seen;
    return seen;
}

std::vector<double> Repetitions(const std::string& name) {
    const auto it = Seen().find(name);
    if (it == Seen().end())
        return {};
    const std::vector<double>& all = it->second;
    const std::size_t keep = std::min<std::size_t>(all.size(), kRepetitions);
    std::vector<double> last(all.end() - static_cast<std::ptrdiff_t>(keep), all.end());
    std::sort(last.begin(), last.end());
    return last;
}

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Reads the file as the engine does, into storage kept from one run to the next.
bool ReadText(std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(DataPath(), ec);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(DataPath().c_str(), "rb"),
                                                         &std::fclose);
    if (ec || !file)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

// The baseline: every byte read once and summed.
bool ReadAndSumOnce(std::vector<std::uint8_t>& bytes) {
    if (!ReadText(bytes))
        return false;
    std::uint64_t sum = 0;
    for (std::uint8_t b : bytes)
        sum += b;
    benchmark::DoNotOptimize(sum);
    return true;
}

class WaitingClient : public GematriaSearchClient {
public:
    void OnFound(std::uint32_t, const std::string&, GematriaUnit) override { ++finds_; }
    void OnDone(int code) override {
        std::lock_guard lock(mutex_);
        code_ = code;
        done_.notify_all();
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        code_ = -1;
        finds_ = 0;
    }
    int Wait() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return code_ >= 0; });
        return code_;
    }
    std::uint64_t Finds() const { return finds_; } // after Wait

private:
    std::mutex mutex_;
    std::condition_variable done_;
    int code_ = -1;
    std::uint64_t finds_ = 0;
};

struct SearchCase {
    const char* name; // after "Search/" or "Paired/"
    GematriaUnit unit;
    int method;
    int value;
};

// Value 26: the four-letter divine name and the other words worth it; 2701: Genesis 1:1.
// Integral Reduced finds a ninth of all words: its time is mostly that of its finds.
const SearchCase kSearches[] = {
    {"words/Absolute/26", GematriaUnit::kWords, kGematriaAbsolute, 26},
    {"verses/Absolute/2701", GematriaUnit::kVerses, kGematriaAbsolute, 2701},
    {"words/Squared/186", GematriaUnit::kWords, kGematriaSquared, 186},
    {"verses/Atbash/3000", GematriaUnit::kVerses, kGematriaAtbash, 3000},
    {"words/IntegralReduced/8", GematriaUnit::kWords, kGematriaIntegralReduced, 8},
};

// One whole search, from Run to the return of OnDone.
class Searcher {
public:
    explicit Searcher(const SearchCase& c) : case_(c), search_(DataPath()) {
        search_.SetClient(&client_);
    }
    bool Run() {
        client_.Reset();
        if (!search_.Run(case_.value, case_.method, case_.unit))
            return false;
        code_ = client_.Wait();
        search_.Wait();
        return true;
    }
    void SetCounters(benchmark::State& state) const {
        state.counters["finds"] = double(client_.Finds());
        state.counters["code"] = code_;
    }

private:
    const SearchCase& case_;
    WaitingClient client_;
    CGematriaSearch search_;
    int code_ = -1;
};

void Baseline(benchmark::State& state) {
    std::vector<std::uint8_t> bytes;
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
        if (!ReadAndSumOnce(bytes)) {
            state.SkipWithError("cannot read Tanach.dat");
            return;
        }
    Seen()["Baseline"].push_back(Seconds(start, Clock::now()) / double(state.iterations()));
}

void Search(benchmark::State& state, const SearchCase& c) {
    Searcher searcher(c);
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
        if (!searcher.Run()) {
            state.SkipWithError("the engine refused the search");
            return;
        }
    Seen()[std::string("Search/") + c.name].push_back(Seconds(start, Clock::now()) /
                                                      double(state.iterations()));
    searcher.SetCounters(state);
}

void Paired(benchmark::State& state, const SearchCase& c) {
    Searcher searcher(c);
    std::vector<std::uint8_t> bytes;
    double baseline = 0, search = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        const bool read = ReadAndSumOnce(bytes);
        const Clock::time_point t1 = Clock::now();
        const bool ran = searcher.Run();
        const Clock::time_point t2 = Clock::now();
        if (!read || !ran) {
            state.SkipWithError("cannot read Tanach.dat, or the engine refused the search");
            return;
        }
        baseline += Seconds(t0, t1);
        search += Seconds(t1, t2);
    }
    const double n = double(state.iterations());
    state.counters["baseline_us"] = 1e6 * baseline / n;
    state.counters["search_us"] = 1e6 * search / n;
    state.counters["ratio"] = search / baseline;
    Seen()[std::string("Paired/") + c.name].push_back(search / baseline);
    searcher.SetCounters(state);
}

void Scan(benchmark::State& state, GematriaUnit unit, bool vector, int value) {
    const std::vector<std::uint8_t>& text = Text();
    std::vector<GematriaUnitScanner::Match> matches;
    bool usedVector = false;
    for (auto _ : state) {
        matches.clear();
        GematriaUnitScanner scanner(unit, kGematriaAbsolute, value, vector);
        usedVector = scanner.UsesVectorLoop();
        scanner.Scan(text, 0, static_cast<std::uint32_t>(text.size()), matches);
        scanner.Finish(text, matches);
        benchmark::DoNotOptimize(matches.data());
    }
    state.counters["finds"] = double(matches.size());
    state.counters["vector"] = usedVector;
}

} // namespace

bool Prepare(const std::filesystem::path& home) {
    DataPath() = home / kTanachDat;
    return ReadText(Text()) && !Text().empty();
}

void RegisterAll() {
    benchmark::RegisterBenchmark("Baseline/read_and_sum", Baseline)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
    static std::vector<std::string> names; // the library keeps the pointers it is given
    for (const SearchCase& c : kSearches) {
        names.push_back(std::string("Search/") + c.name);
        benchmark::RegisterBenchmark(names.back().c_str(),
                                     [&c](benchmark::State& s) { Search(s, c); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly(true);
    }
    for (const SearchCase& c : kSearches) {
        names.push_back(std::string("Paired/") + c.name);
        benchmark::RegisterBenchmark(names.back().c_str(),
                                     [&c](benchmark::State& s) { Paired(s, c); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly(true);
    }
    for (bool vector : {true, false}) {
        benchmark::RegisterBenchmark(
            vector ? "Scan/words/vector/26" : "Scan/words/plain/26",
            [vector](benchmark::State& s) { Scan(s, GematriaUnit::kWords, vector, 26); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(
            vector ? "Scan/verses/vector/2701" : "Scan/verses/plain/2701",
            [vector](benchmark::State& s) { Scan(s, GematriaUnit::kVerses, vector, 2701); })
            ->Unit(benchmark::kMicrosecond);
    }
}

// Two views of the same ratio. Back to back: the best repetition of the searches run one
// after another over the best of the baselines run the same way. In turn: each iteration runs
// a baseline and then a search, so both meet the same load; but the worker thread then wakes
// from idle for every search (on a busy machine it also waits for a free core), which the
// baseline, on the calling thread, never does.
void PrintSummary() {
    const std::vector<double> base = Repetitions("Baseline");
    if (base.empty())
        return;
    std::printf("\nSearch time / baseline time (read Tanach.dat and sum it: best %.3f ms), %d "
                "repetitions:\n  %-26s %-22s %s\n",
                1e3 * base.front(), kRepetitions, "", "back to back: best",
                "in turn: median (range)");
    for (const SearchCase& c : kSearches) {
        const std::vector<double> search = Repetitions(std::string("Search/") + c.name);
        const std::vector<double> paired = Repetitions(std::string("Paired/") + c.name);
        std::printf("  %-26s", c.name);
        if (!search.empty())
            std::printf(" %8.3f ms %5.2f x", 1e3 * search.front(), search.front() / base.front());
        if (!paired.empty())
            std::printf("   %5.2f x (%.2f - %.2f)", paired[paired.size() / 2], paired.front(),
                        paired.back());
        std::printf("\n");
    }
}

} // namespace tavlon::bench
