// els_cli_bench: whole `tavlon-cli els` runs, as a user or a script starts them, timed from
// outside the process beside the brute-force search of the same words in the same run. Run it
// from the build's bin/ folder (it starts the tavlon-cli beside it) with --home DIR naming the
// folder that holds the corpus; the searches run in a temporary program folder that links to
// that corpus, so the user's own ELS.dat is never read or written.
//
//   Process/c_baseline             the least a search process does: a static C program that
//                                  starts, reads the Torah's letters from Tanach.dat and sums
//                                  them (read_range_baseline.c)
//   Process/info                   tavlon-cli info: start-up and the corpus check, no search
//   Process/one_skip               els --full --range torah --skips 1:1 Torah
//   Batch/1000/batch               els --batch FILE: 1000 one- and two-skip full searches of 30
//                                  words over the Torah in one process
//   Batch/1000/processes           the same 1000 lines as 1000 processes, one after the other
//   SetUp/one_word                 a minimum-skip search of Mordecai over the Torah, cold: no
//                                  ELS.dat record to find (the file is removed before each run)
//   SetUp/eight_words              the same with eight words (Mordecai, Shechinah, Jeremiah,
//                                  Jacob, Joshua and three more), whose minimum skips run from 1
//                                  to 30
//   Short/torah_1000/cli           els --full, Torah over the Torah, skips 1..1000, both
//                                  directions, rows written to a file
//   Short/torah_1000/brute_force   the same word and range searched the plain way, in memory,
//                                  nothing written
//   Long/israel_tanach/cli         Israel over the Tanach, skips 1..20000, rows to a file
//   Long/israel_tanach/brute_force the same, the plain way
//   Output/<format>                Torah over the Tanach, skips 1..1600: 104,949 rows, written
//                                  as rows and as --json to a file
//   Output/writer_only             the same rows formatted and written in this process alone
//   All/moses_torah/cli            els --full --all, Moses over the Torah, skips 1..20000, every
//                                  occurrence streamed to a file
//   All/moses_torah/brute_force    the same, the plain way, without the match limit
//
// Times are wall clock of the whole process (manual time); peak_mib is the process's peak
// resident memory. After the table come the ratios the performance goals are stated in.

#include "brute_force_els.h"

#include "base/binary_io.h"
#include "corpus/book_tables.h"
#include "corpus/corpus_files.h"
#include "corpus/hebrew_letters.h"
#include "corpus/text_index.h"
#include "els/row_writer.h"

#include "bench_program.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace tavlon::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBatchSearches = 1000;

struct Setup {
    std::filesystem::path cli;      // the tavlon-cli beside this program
    std::filesystem::path baseline; // read_range_baseline, beside it too
    std::filesystem::path batch;    // the lines of the Batch rows
    std::filesystem::path home;     // temporary program folder, linked to the corpus
    std::filesystem::path output;   // where a run's rows go
    std::vector<std::uint8_t> letters;
    std::uint64_t textBytes = 0;
    CorpusRange torah, tanach;
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

// What one whole process took.
struct ProcessRun {
    double seconds = 0;
    double cpuSeconds = 0; // user + system, over all the process's threads
    double peakMib = 0;
    int status = -1;
};

ProcessRun RunProcess(std::vector<std::string> all, const std::filesystem::path& out) {
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ProcessRun run;
    const Clock::time_point start = Clock::now();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        struct rusage usage {};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            run.peakMib = double(usage.ru_maxrss) / 1024.0;
            run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                             1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
        }
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

ProcessRun RunCli(const std::vector<std::string>& args, const std::filesystem::path& out) {
    const Setup& s = TheSetup();
    std::vector<std::string> all{s.cli.string(), "--home", s.home.string()};
    all.insert(all.end(), args.begin(), args.end());
    return RunProcess(std::move(all), out);
}

// The medians of what each benchmark saw, by name, for the summary.
struct Seen {
    double ms = 0;
    double cpuMs = 0;
    double peakMib = 0;
    std::uint64_t count = 0; // rows written, or occurrences found
};
std::map<std::string, Seen> seen;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

std::uint64_t CountLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::uint64_t lines = 0;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            lines += buffer[i] == '\n';
    return lines;
}

// Times one process a run: the program and its arguments made by argsOf.
void Process(benchmark::State& state, const std::string& name,
             const std::function<std::vector<std::string>()>& argsOf, bool countRows) {
    const Setup& s = TheSetup();
    std::vector<double> ms, cpu, peak;
    for (auto _ : state) {
        const ProcessRun run = RunProcess(argsOf(), s.output);
        if (run.status != 0) {
            state.SkipWithError(("tavlon-cli exited with " + std::to_string(run.status)).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        ms.push_back(1000.0 * run.seconds);
        cpu.push_back(1000.0 * run.cpuSeconds);
        peak.push_back(run.peakMib);
    }
    Seen& mine = seen[name];
    mine.ms = Median(ms);
    mine.cpuMs = Median(cpu);
    mine.peakMib = Median(peak);
    if (countRows)
        mine.count = CountLines(s.output);
    state.counters["cpu_ms"] = mine.cpuMs;
    state.counters["peak_mib"] = mine.peakMib;
    state.counters["rows"] = double(mine.count);
}

void Cli(benchmark::State& state, const std::string& name, const std::vector<std::string>& args,
         bool countRows) {
    Process(
        state, name,
        [&] {
            const Setup& s = TheSetup();
            std::vector<std::string> all{s.cli.string(), "--home", s.home.string()};
            all.insert(all.end(), args.begin(), args.end());
            return all;
        },
        countRows);
}

// A minimum-skip search as a first one runs: with no ELS.dat to find its words' records in.
void ColdCli(benchmark::State& state, const std::string& name,
             const std::vector<std::string>& args) {
    Process(
        state, name,
        [&] {
            const Setup& s = TheSetup();
            std::error_code ec;
            std::filesystem::remove(s.home / "ELS.dat", ec);
            std::vector<std::string> all{s.cli.string(), "--home", s.home.string()};
            all.insert(all.end(), args.begin(), args.end());
            return all;
        },
        false);
}

// The Batch rows' lines: one- and two-skip full searches of common words of the Torah, in
// UTF-8 as a script would write them.
std::vector<std::string> BatchLines() {
    const char* const keys[] = {",urv", "nav",   "tvri",   "hartk", "ac,", "nmrho", "tcrvo", "hmje",
                                "hgec", "hux;",  "prgv",   "fvi",   "tr.", "anho",  "tkvho", "crh,",
                                "nkl",  "ch,",   "huo",    "kjo",   "nho", "esa",   "nzcj",  "tvk",
                                "kuh",  "hvusv", "cbhnhi", "akuo",  "tso", "bpa"};
    std::vector<std::string> lines;
    for (int i = 0; i < kBatchSearches; ++i)
        lines.push_back("--full --range torah --skips 1:" + std::to_string(1 + i % 2) + " " +
                        HebrewToUtf8(KeyboardToHebrew(keys[i % std::size(keys)])));
    return lines;
}

// The batch's lines as that many processes, one after the other, each timed as the Process
// rows are; the iteration's time is their sum.
void SeparateProcesses(benchmark::State& state, const std::string& name) {
    const Setup& s = TheSetup();
    const std::vector<std::string> lines = BatchLines();
    std::vector<double> ms, cpu;
    for (auto _ : state) {
        double seconds = 0, cpuSeconds = 0;
        for (const std::string& line : lines) {
            std::vector<std::string> all{s.cli.string(), "--home", s.home.string(), "els"};
            std::istringstream words(line);
            for (std::string w; words >> w;)
                all.push_back(w);
            const ProcessRun run = RunProcess(std::move(all), s.output);
            if (run.status != 0) {
                state.SkipWithError(
                    ("tavlon-cli exited with " + std::to_string(run.status) + " for: " + line)
                        .c_str());
                return;
            }
            seconds += run.seconds;
            cpuSeconds += run.cpuSeconds;
        }
        state.SetIterationTime(seconds);
        ms.push_back(1000.0 * seconds);
        cpu.push_back(1000.0 * cpuSeconds);
    }
    seen[name] = {Median(ms), Median(cpu), 0, lines.size()};
    state.counters["cpu_ms"] = seen[name].cpuMs;
}

void BruteForce(benchmark::State& state, const std::string& name, const std::string& keys,
                const CorpusRange& range, std::uint32_t lastSkip, bool limited) {
    const Setup& s = TheSetup();
    const std::string word = FoldFinals(KeyboardToHebrew(keys));
    std::vector<double> ms, cpu;
    BruteForceOutcome outcome;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadCpuSeconds();
        outcome =
            BruteForceEls(s.letters, word, 1, lastSkip, range.first, range.last, true, limited);
        cpu.push_back(1000.0 * (ThreadCpuSeconds() - cpuStart));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        ms.push_back(1000.0 * seconds);
    }
    seen[name] = {Median(ms), Median(cpu), 0, outcome.occurrences};
    state.counters["cpu_ms"] = seen[name].cpuMs;
    state.counters["occurrences"] = double(outcome.occurrences);
    state.counters["limit"] = outcome.limitExceeded;
}

// The rows of the output search formatted and written here, as the command writes them.
void WriterOnly(benchmark::State& state) {
    const Setup& s = TheSetup();
    // The results as the search reports them, rebuilt from the rows of the last run.
    std::vector<ElsResult> results;
    {
        std::ifstream in(s.home / "output_rows.txt");
        std::string line;
        while (std::getline(in, line)) {
            ElsResult r;
            const auto tab1 = line.find('\t'), tab3 = line.rfind('\t');
            const auto tab2 = line.rfind('\t', tab3 - 1);
            r.location = line.substr(0, tab1);
            r.rowWidth = std::atoi(line.c_str() + tab2 + 1);
            const char* skips = line.c_str() + tab3 + 1;
            Occurrence o;
            o.reversed = *skips == '-';
            o.skip = static_cast<std::uint32_t>(std::atoi(skips + o.reversed));
            o.length = 4; // the word of the output search
            r.occurrences.push_back(o);
            r.width = 1;
            r.height = 4;
            results.push_back(r);
        }
    }
    std::vector<double> ms, cpu;
    for (auto _ : state) {
        std::ofstream out(s.output, std::ios::binary);
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadCpuSeconds();
        {
            ElsRowWriter writer(out, ElsRowWriter::Format::kRows);
            for (const ElsResult& r : results)
                writer.Write(r);
        }
        out.flush();
        cpu.push_back(1000.0 * (ThreadCpuSeconds() - cpuStart));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        ms.push_back(1000.0 * seconds);
    }
    seen["Output/writer_only"] = {Median(ms), Median(cpu), 0, results.size()};
    state.counters["rows"] = double(results.size());
}

const std::vector<std::string> kOneSkip = {"els",     "--full", "--range", "torah",
                                           "--skips", "1:1",    "תורה"};
const std::vector<std::string> kOneWord = {"els", "--keys", "--range", "torah", "nrsfh"};
const std::vector<std::string> kEightWords = {"els",    "--keys", "--range", "torah",
                                              "nrsfh",  "afhbv",  "hrnhvu",  "hmec,",
                                              "hvuae,", "scuk",   "bjnhv",   "frgc"};
const std::vector<std::string> kShort = {"els",   "--keys",  "--full", "--range",
                                         "torah", "--skips", "1:1000", ",urv"};
const std::vector<std::string> kLong = {"els",    "--keys",  "--full",  "--range",
                                        "tanach", "--skips", "1:20000", "hartk"};
const std::vector<std::string> kOutput = {"els",    "--keys",  "--full", "--range",
                                          "tanach", "--skips", "1:1600", ",urv"};
const std::vector<std::string> kAll = {"els",   "--keys",  "--full",  "--all", "--range",
                                       "torah", "--skips", "1:20000", "nav"};

} // namespace

bool Prepare(const std::filesystem::path& home) {
    Setup& s = TheSetup();
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return false;
    s.cli = std::filesystem::path(std::string(self, static_cast<std::size_t>(n))).parent_path() /
            "tavlon-cli";
    s.baseline = s.cli.parent_path() / "read_range_baseline";
    for (const std::filesystem::path& program : {s.cli, s.baseline})
        if (!std::filesystem::exists(program)) {
            std::fprintf(stderr, "els_cli_bench: build %s beside it (%s)\n",
                         program.filename().c_str(), program.c_str());
            return false;
        }
    std::string bytes, error;
    BookTables tables;
    if (!ReadWholeFile(home / kTanachDat, bytes, &error) ||
        !tables.Load(home / kTanachIdx, &error)) {
        std::fprintf(stderr, "els_cli_bench: %s\n", error.c_str());
        return false;
    }
    s.textBytes = bytes.size();
    s.letters.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        s.letters[i] = StreamByteToHebrew(static_cast<std::uint8_t>(bytes[i]));
    s.torah = tables.corpusRanges[0];
    s.tanach = tables.corpusRanges[1];

    char folder[] = "/tmp/els_cli_bench.XXXXXX";
    if (!mkdtemp(folder))
        return false;
    s.home = folder;
    std::error_code ec;
    for (const char* name : {kTanachDat, kTanachIdx, kBibleDat, kBibleIdx})
        std::filesystem::create_symlink(std::filesystem::absolute(home / name), s.home / name, ec);
    s.output = s.home / "rows.txt";
    s.batch = s.home / "batch.txt";
    {
        std::ofstream batch(s.batch, std::ios::binary);
        for (const std::string& line : BatchLines())
            batch << line << "\n";
    }
    // The one-skip search finds its record in ELS.dat from the second run on.
    RunCli(kOneSkip, "/dev/null");
    RunCli(kOutput, s.home / "output_rows.txt");
    return true;
}

void RegisterAll() {
    const Setup& s = TheSetup();
    auto cli = [](const char* name, const std::vector<std::string>& args, bool rows) {
        benchmark::RegisterBenchmark(name, Cli, std::string(name), args, rows)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    auto brute = [](const char* name, const char* keys, const CorpusRange& range,
                    std::uint32_t last, bool limited) {
        benchmark::RegisterBenchmark(name, BruteForce, std::string(name), std::string(keys), range,
                                     last, limited)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    benchmark::RegisterBenchmark(
        "Process/c_baseline", Process, std::string("Process/c_baseline"),
        [] {
            const Setup& s = TheSetup();
            return std::vector<std::string>{s.baseline.string(), (s.home / kTanachDat).string(),
                                            std::to_string(s.torah.first),
                                            std::to_string(s.torah.last)};
        },
        false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    cli("Process/info", {"info"}, false);
    cli("Process/one_skip", kOneSkip, false);
    benchmark::RegisterBenchmark("Batch/1000/batch", Cli, std::string("Batch/1000/batch"),
                                 std::vector<std::string>{"els", "--batch", s.batch.string()}, true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Batch/1000/processes", SeparateProcesses,
                                 std::string("Batch/1000/processes"))
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    for (const auto& [name, args] :
         {std::pair{"SetUp/one_word", &kOneWord}, std::pair{"SetUp/eight_words", &kEightWords}})
        benchmark::RegisterBenchmark(name, ColdCli, std::string(name), *args)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    cli("Short/torah_1000/cli", kShort, true);
    brute("Short/torah_1000/brute_force", ",urv", s.torah, 1000, true);
    cli("Long/israel_tanach/cli", kLong, true);
    brute("Long/israel_tanach/brute_force", "hartk", s.tanach, 20000, true);
    cli("Output/rows", kOutput, true);
    std::vector<std::string> json = kOutput;
    json.insert(json.begin() + 1, "--json");
    cli("Output/json", json, false);
    benchmark::RegisterBenchmark("Output/writer_only", WriterOnly)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    cli("All/moses_torah/cli", kAll, true);
    brute("All/moses_torah/brute_force", "nav", s.torah, 20000, false);
}

void PrintSummary() {
    const Setup& s = TheSetup();
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    // Wall clock, then processor time (user + system of every thread), the second less
    // disturbed when other work shares the machine.
    auto both = [&](const char* brute, const char* cli) {
        std::printf("%6.1fx wall, %6.1fx cpu", ratio(seen[brute].ms, seen[cli].ms),
                    ratio(seen[brute].cpuMs, seen[cli].cpuMs));
    };
    // The same against the least a process does, and the batch against separate processes.
    auto against = [&](const char* slow, const char* fast) {
        std::printf("%6.2fx wall, %6.2fx cpu", ratio(seen[slow].ms, seen[fast].ms),
                    ratio(seen[slow].cpuMs, seen[fast].cpuMs));
    };
    std::printf("\nWhole-process figures (medians), against the C baseline (%.2f ms wall) and "
                "the brute force of the same run:\n",
                seen["Process/c_baseline"].ms);
    std::printf("0. one-skip search / C baseline     ");
    against("Process/one_skip", "Process/c_baseline");
    std::printf(" (goal: at most 4x)\n   info / C baseline                 ");
    against("Process/info", "Process/c_baseline");
    std::printf(" (goal: at most 2x)\n   %d searches, processes / --batch  ", kBatchSearches);
    against("Batch/1000/processes", "Batch/1000/batch");
    std::printf(" (goal: at least 5x; %llu lines written by the batch)\n",
                static_cast<unsigned long long>(seen["Batch/1000/batch"].count));
    std::printf("1. eight words / one, minimum skip, cold ");
    against("SetUp/eight_words", "SetUp/one_word");
    std::printf(" (goal: at most 3x)\n");
    std::printf("2. short search: brute force / cli   ");
    both("Short/torah_1000/brute_force", "Short/torah_1000/cli");
    std::printf(" (goal: at least 15x)\n3. long search:  brute force / cli   ");
    both("Long/israel_tanach/brute_force", "Long/israel_tanach/cli");
    std::printf(" (goal: at least 150x)\n");
    const Seen& rows = seen["Output/rows"];
    std::printf("4. output: %llu rows written in %.1f%% wall, %.1f%% cpu of their search's time "
                "(goal: under 10%%); --json / rows %.2fx wall, %.2fx cpu (goal: at most 1.3x)\n",
                static_cast<unsigned long long>(seen["Output/writer_only"].count),
                100.0 * ratio(seen["Output/writer_only"].ms, rows.ms),
                100.0 * ratio(seen["Output/writer_only"].cpuMs, rows.cpuMs),
                ratio(seen["Output/json"].ms, rows.ms),
                ratio(seen["Output/json"].cpuMs, rows.cpuMs));
    const Seen& all = seen["All/moses_torah/cli"];
    std::printf("5. every occurrence: %llu rows (brute force found %llu); brute force / cli ",
                static_cast<unsigned long long>(all.count),
                static_cast<unsigned long long>(seen["All/moses_torah/brute_force"].count));
    both("All/moses_torah/brute_force", "All/moses_torah/cli");
    std::printf(" (goal: at least 4x); peak %.1f MiB\n", all.peakMib);
    const double text = double(s.textBytes) / (1024.0 * 1024.0);
    // The rows the search holds: its list of occurrences, 20 bytes each.
    const double held = double(seen["Long/israel_tanach/cli"].count) * 20 / (1024.0 * 1024.0);
    std::printf(
        "6. memory: the Tanach search peaks at %.1f MiB, info at %.1f MiB: %.2fx the "
        "text's %.2f MiB above info, besides the %.2f MiB of its occurrences "
        "(goal: below 3x)\n",
        seen["Long/israel_tanach/cli"].peakMib, seen["Process/info"].peakMib,
        ratio(seen["Long/israel_tanach/cli"].peakMib - seen["Process/info"].peakMib - held, text),
        text, held);
    std::printf("   (a peak is at least this program's own size when it started the process: "
                "the kernel counts the memory of the parent a new program replaced)\n");
    if (rows.count == 0 || all.count != seen["All/moses_torah/brute_force"].count)
        std::printf("WARNING: the rows written and the occurrences found differ\n");
    std::error_code ec;
    std::filesystem::remove_all(s.home, ec);
}

} // namespace tavlon::bench
