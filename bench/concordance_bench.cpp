// concordance_bench: the concordance sweep on the real corpus beside
// std::boyer_moore_horspool_searcher over the same bytes held in memory. Run from the program
// folder, or with --home DIR or TAVLON_HOME naming the folder that holds Bible.dat and
// Tanach.dat.
//
//   <case>/engine   SweepLanguage as a worker runs it: reads the .dat, sweeps, reports
//   <case>/scanner  the engine's term scanner alone over the bytes in memory (one-term cases)
//   <case>/bmh      every occurrence of each term by the library's Horspool searcher, over
//                   bytes already in memory (nothing read from disk)
//
// Cases: one English term (match case, so the engine's matches are exactly the searcher's),
// one Hebrew term, two-term sweeps in each language (the searcher finds every occurrence of
// both terms), and an English term without case (engine only: the searcher cannot ignore case).
// After the table it prints engine time / searcher time per case and the result counts.

#include "base/binary_io.h"
#include "base/program_dir.h"
#include "corpus/corpus_files.h"
#include "corpus/hebrew_letters.h"
#include "text_search/concordance_search.h"
#include "text_search/term_search.h"

#include "bench_program.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavlon::bench {
namespace {

using Clock = std::chrono::steady_clock;

struct Corpus {
    std::filesystem::path englishFile, hebrewFile;
    std::string english, hebrew;
    std::string hebrewNoVerseBits; // for the searcher: verse starts are not compared
};

Corpus& TheCorpus() {
    static Corpus corpus;
    return corpus;
}

bool LoadCorpus(const std::filesystem::path& dir) {
    Corpus& c = TheCorpus();
    c.englishFile = dir / kBibleDat;
    c.hebrewFile = dir / kTanachDat;
    std::string error;
    if (!ReadWholeFile(c.englishFile, c.english, &error) ||
        !ReadWholeFile(c.hebrewFile, c.hebrew, &error)) {
        std::fprintf(stderr, "concordance_bench: %s\n", error.c_str());
        return false;
    }
    c.hebrewNoVerseBits = c.hebrew;
    for (char& b : c.hebrewNoVerseBits)
        b = static_cast<char>(b & ~kVerseStartBit);
    return true;
}

struct BenchCase {
    const char* name;
    TextLanguage language;
    std::vector<std::string> terms; // ASCII, or Windows-1255 in reading order
    bool matchCase;
    bool baseline; // the searcher finds the same places
};

std::vector<BenchCase> Cases() {
    return {
        {"English/one_term", kEnglishText, {"LORD"}, true, true},
        {"Hebrew/one_term", kHebrewText, {KeyboardToHebrew("hvuv")}, false, true}, // YHWH
        {"English/two_terms", kEnglishText, {"Moses", "Aaron"}, true, true},
        {"Hebrew/two_terms",
         kHebrewText,
         {KeyboardToHebrew("nav"), KeyboardToHebrew("tvri")},
         false,
         true}, // Moses, Aaron
        {"English/any_case", kEnglishText, {"lord"}, false, false},
    };
}

class CountingClient : public ConcordanceClient {
public:
    void OnTextResult(TextLanguage, std::uint32_t) override { ++results; }
    void OnTextSearchFinished(TextLanguage) override {}
    void OnTextSearchCancelled(TextLanguage) override {}
    std::uint64_t results = 0;
};

// Every occurrence of one term, found by the library's searcher. For Hebrew the term's first
// letter may begin a word or not, so the searcher looks for the rest of the term and the first
// letter is checked by hand.
std::uint64_t SearcherCount(const BenchCase& c, const std::string& typed) {
    const Corpus& corpus = TheCorpus();
    const std::string encoded = EncodeTerm(typed, c.language);
    const bool hebrew = c.language == kHebrewText;
    const std::string& text = hebrew ? corpus.hebrewNoVerseBits : corpus.english;
    const std::string pattern = hebrew ? encoded.substr(1) : encoded;
    const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
    std::uint64_t count = 0;
    auto from = text.begin() + (hebrew ? 1 : 0);
    for (;;) {
        const auto found = searcher(from, text.end()).first;
        if (found == text.end())
            break;
        if (!hebrew || ((found[-1] ^ encoded[0]) & kStreamLetterMask) == 0)
            ++count;
        from = found + 1;
    }
    return count;
}

struct Seen {
    double ms = 0;
    std::uint64_t count = 0;
};
std::map<std::string, Seen> engineSeen, scannerSeen, searcherSeen;

void Engine(benchmark::State& state, const BenchCase& c) {
    LanguageSearch search;
    search.language = c.language;
    search.textFile = c.language == kHebrewText ? TheCorpus().hebrewFile : TheCorpus().englishFile;
    search.terms = c.terms;
    search.matchCase = c.matchCase;
    std::atomic<int> cancel{0};
    std::atomic<std::uint32_t> progress{0};
    CountingClient client;
    double seconds = 0;
    for (auto _ : state) {
        client.results = 0;
        const Clock::time_point start = Clock::now();
        SweepLanguage(search, client, cancel, progress);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["results"] = double(client.results);
    engineSeen[c.name] = {1000.0 * seconds / double(state.iterations()), client.results};
}

void Scanner(benchmark::State& state, const BenchCase& c) {
    const std::string& text = c.language == kHebrewText ? TheCorpus().hebrew : TheCorpus().english;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    const SearchTerm term(EncodeTerm(c.terms[0], c.language),
                          MatchRuleFor(c.language, c.matchCase));
    std::uint64_t count = 0;
    double seconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        TermScanner scanner(term, bytes);
        count = 0;
        for (auto found = scanner.Find(0); found; found = scanner.Find(*found + 1))
            ++count;
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["occurrences"] = double(count);
    scannerSeen[c.name] = {1000.0 * seconds / double(state.iterations()), count};
}

void Searcher(benchmark::State& state, const BenchCase& c) {
    std::uint64_t count = 0;
    double seconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        count = 0;
        for (const std::string& term : c.terms)
            count += SearcherCount(c, term);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(count);
    }
    state.counters["occurrences"] = double(count);
    searcherSeen[c.name] = {1000.0 * seconds / double(state.iterations()), count};
}

} // namespace

bool Prepare(const std::filesystem::path& home) {
    return LoadCorpus(home);
}

void RegisterAll() {
    static const std::vector<BenchCase> cases = Cases();
    for (const BenchCase& c : cases) {
        const std::string name = c.name;
        benchmark::RegisterBenchmark((name + "/engine").c_str(), Engine, c)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        if (c.terms.size() == 1)
            benchmark::RegisterBenchmark((name + "/scanner").c_str(), Scanner, c)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        if (c.baseline)
            benchmark::RegisterBenchmark((name + "/bmh").c_str(), Searcher, c)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
}

void PrintSummary() {
    std::printf("\n%u hardware threads. Ratios below 1 mean faster than the searcher.\n",
                std::thread::hardware_concurrency());
    std::printf("%-20s %10s %10s %10s %10s %10s %10s\n", "case", "engine ms", "bmh ms",
                "engine/bmh", "scan/bmh", "results", "bmh found");
    for (const auto& [name, engine] : engineSeen) {
        const auto searcher = searcherSeen.find(name);
        const auto scanner = scannerSeen.find(name);
        if (searcher == searcherSeen.end()) {
            std::printf("%-20s %10.3f %10s %10s %10s %10llu %10s\n", name.c_str(), engine.ms, "-",
                        "-", "-", static_cast<unsigned long long>(engine.count), "-");
            continue;
        }
        const double bmh = searcher->second.ms;
        char scan[32] = "-";
        if (scanner != scannerSeen.end())
            std::snprintf(scan, sizeof scan, "%.2f", scanner->second.ms / bmh);
        std::printf("%-20s %10.3f %10.3f %10.2f %10s %10llu %10llu\n", name.c_str(), engine.ms, bmh,
                    engine.ms / bmh, scan, static_cast<unsigned long long>(engine.count),
                    static_cast<unsigned long long>(searcher->second.count));
        if (name.find("one_term") != std::string::npos && engine.count != searcher->second.count)
            std::printf("WARNING: %s: the engine and the searcher found different counts\n",
                        name.c_str());
    }
}

} // namespace tavlon::bench
