// significance_bench: the significance test on the real corpus. Two words, Torah and Moses,
// searched in minimum-skip mode (both directions, window 100 x 100) over Genesis and over N
// letter-shuffled controls of Genesis, on every core. Run from the program folder, or with
// --home DIR or TAVLON_HOME naming the folder that holds Tanach.dat and Tanach.idx.
//
//   Genesis/torah_moses/letters/<N>   one whole run of N controls (and the real text)
//
// Counters: controls_per_second over the run, and the seconds a run of 1000 controls would
// take at that rate. After the table it prints the real best proximity, k and p of each run.

#include "base/program_dir.h"
#include "corpus/book_tables.h"
#include "corpus/corpus_files.h"
#include "els/search_setup.h"
#include "significance/significance_run.h"

#include "bench_program.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace tavlon::bench {
namespace {

struct Setup {
    std::filesystem::path dat;
    CorpusRange genesis;
    std::vector<std::string> lines; // the summary
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

SearchWord HebrewWord(std::string letters) {
    SearchWord word;
    word.word = std::move(letters);
    return word;
}

void RunControls(benchmark::State& state) {
    const Setup& setup = TheSetup();
    SearchOptions options;
    options.rangeStart = setup.genesis.first;
    options.rangeEnd = setup.genesis.last;
    SignificanceQuery query;
    query.dataFile = setup.dat;
    query.params = SearchParamsFor(options, 2, nullptr);
    query.words = {HebrewWord("\xFA\xE5\xF8\xE4"), HebrewWord("\xEE\xF9\xE4")}; // Torah, Moses
    query.kind = ControlKind::kLetters;
    query.controls = static_cast<int>(state.range(0));
    query.seed = 1;
    SignificanceResult result;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        result = RunSignificance(query);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result.status != SignificanceStatus::kDone) {
            state.SkipWithError(result.error.c_str());
            return;
        }
    }
    const double rate = query.controls / seconds;
    state.counters["controls_per_second"] = rate;
    state.counters["seconds_for_1000"] = 1000.0 / rate;
    char line[200];
    std::snprintf(line, sizeof line,
                  "N=%d: real best %s, k=%d, p=%.4f, %.2f controls/s on %u cores", query.controls,
                  result.real ? std::to_string(ProximityOf(*result.real)).c_str() : "none",
                  result.K(), result.P(), rate, std::thread::hardware_concurrency());
    TheSetup().lines.push_back(line);
}

} // namespace

bool Prepare(const std::filesystem::path& home) {
    Setup& setup = TheSetup();
    setup.dat = home / kTanachDat;
    BookTables tables;
    std::string error;
    if (!tables.Load(home / kTanachIdx, &error) || tables.corpusRanges.size() < 3) {
        std::fprintf(stderr, "significance_bench: %s\n",
                     error.empty() ? "cannot read Tanach.idx" : error.c_str());
        return false;
    }
    setup.genesis = tables.corpusRanges[2];
    return true;
}

void RegisterAll() {
    benchmark::RegisterBenchmark("Genesis/torah_moses/letters", RunControls)
        ->Arg(100)
        ->Arg(1000)
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
}

void PrintSummary() {
    for (const std::string& line : TheSetup().lines)
        std::printf("%s\n", line.c_str());
}

} // namespace tavlon::bench
