// tavlon-cli significance: a run split into parts and merged gives the whole run's answer,
// what it refuses, and a signal that cancels a run.

#include "corpus/hebrew_letters.h"
#include "significance/significance_chart.h"
#include "significance/significance_file.h"
#include "support/cli_runner.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

extern char** environ;

namespace tavlon {
namespace {

// Twenty verses of random words over ten letters, so that two short words have many
// occurrences and the controls' bests vary.
std::vector<test::MiniVerse> RandomVerses() {
    const std::string keys = "tcdsvuzjyh";
    std::mt19937 random(4);
    std::vector<test::MiniVerse> verses;
    for (int v = 1; v <= 20; ++v) {
        std::string text;
        for (int i = 0; i < 60; ++i) {
            if (i > 0 && i % (3 + v % 3) == 0)
                text += ' ';
            text += keys[random() % keys.size()];
        }
        verses.push_back({1, 1 + (v - 1) / 10, 1 + (v - 1) % 10, text, "x"});
    }
    return verses;
}

class CliSignificance : public ::testing::Test {
protected:
    void SetUp() override { test::WriteMiniCorpus(home_.Path(), RandomVerses()); }
    test::ProgramResult Run(std::vector<std::string> extra) {
        std::vector<std::string> args = {"significance", "--keys", "--range", "tanach",
                                         "--controls",   "9",      "--seed",  "5"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"tcd", "vuz"});
        return test::RunCli(args, home_.Path());
    }
    test::TempDir home_;
};

TEST_F(CliSignificance, MergedPartsGiveTheWholeRun) {
    for (const char* kind : {"letters", "words", "verses"}) {
        SCOPED_TRACE(kind);
        const auto whole = Run({"--kind", kind, "--json"});
        ASSERT_EQ(whole.exitCode, 0) << whole.err;
        EXPECT_NE(whole.out.find("\"controls\":9,\"part\":\"1/1\",\"first\":0,"), std::string::npos)
            << whole.out;
        std::vector<std::string> merge = {"significance", "merge"};
        for (const char* part : {"2/3", "1/3", "3/3"}) {
            const auto r = Run({"--kind", kind, "--json", "--part", part});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            merge.push_back(home_.Write(std::string("part") + part[0] + kind, r.out).string());
        }
        auto json = merge;
        json.push_back("--json");
        const auto merged = test::RunCli(json, home_.Path());
        ASSERT_EQ(merged.exitCode, 0) << merged.err;
        EXPECT_EQ(merged.out, whole.out);
        EXPECT_EQ(test::RunCli(merge, home_.Path()).out, Run({"--kind", kind}).out);

        // A part left out, or given twice, is no whole run.
        auto missing = merge;
        missing.pop_back();
        EXPECT_EQ(test::RunCli(missing, home_.Path()).exitCode, 3);
        missing.push_back(merge[2]);
        EXPECT_EQ(test::RunCli(missing, home_.Path()).exitCode, 3);
    }
}

TEST_F(CliSignificance, SaysWhatItTestedWithBothStatistics) {
    const auto json = Run({"--json", "--threshold", "6"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    for (const char* field :
         {R"j("words":"אבג (skips 1 to 20,000), הוז (skips 1 to 20,000)")j",
          R"("range":"All the Tanach")",
          R"("options":"minimum skip only, forwards and backwards, matrices up to 100 letters )",
          R"("kind":"letters","seed":5,"controls":9,"part":"1/1","first":0,)", R"("ties":)",
          R"("midP":)", R"("threshold":36,"thresholdProximity":6.000000,"realCompact":)",
          R"("compactK":)", R"("compactTies":)", R"("compactP":)", R"("compactMidP":)",
          R"("compacts":[)"})
        EXPECT_NE(json.out.find(field), std::string::npos) << field << "\n" << json.out;

    // The text answer: the same p, written as everywhere else, each statistic with its ties.
    const auto text = Run({"--threshold", "6"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const auto parsed = ParseSignificanceJson(json.out, nullptr);
    ASSERT_TRUE(parsed);
    const SignificanceTally compact = parsed->Tally(SignificanceStatistic::kCompactMatrices);
    for (const std::string& line : std::vector<std::string>{
             "Range\tAll the Tanach\n", "Controls\t9 control texts, letters shuffled, seed 5\n",
             "p\t" + PText(parsed->P()) + "\n", "Compact bound\t6\n",
             "Compact ties\t" + std::to_string(compact.ties) + "\n",
             "Compact mid-p\t" + PText(compact.MidP()) + "\n"})
        EXPECT_NE(text.out.find(line), std::string::npos) << line << text.out;
}

// Windows of an imported text as the control texts; what a merge of mixed parts says.
TEST_F(CliSignificance, ControlTextsFromTheLibraryAndMergeRefusalsNameTheFile) {
    std::string source;
    const auto verses = RandomVerses();
    for (int copy = 0; copy < 3; ++copy)
        for (const auto& verse : verses)
            source += KeyboardToHebrew(verse.hebrewKeys) + "\n";
    const auto file = home_.Write("other.txt", HebrewToUtf8(source));
    const auto imported = test::RunCli(
        {"import", file.string(), "--language", "hebrew", "--title", "Other"}, home_.Path());
    ASSERT_EQ(imported.exitCode, 0) << imported.err;

    const auto run = Run({"--control-text", "0", "--json", "--part", "1/2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(R"("kind":"text","controlText":"Other")"), std::string::npos) << run.out;
    const auto text = Run({"--control-text", "0"});
    EXPECT_NE(text.out.find("Controls\t9 windows of Other, seed 5\n"), std::string::npos)
        << text.out;

    for (const auto& [extra, message] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--kind", "text"}, "--kind text takes its windows from --control-text INDEX."},
             {{"--control-text", "3"}, "There is no imported text 3"},
             {{"--kind", "words", "--control-text", "0"}, "--control-text goes with --kind text"},
             {{"--threshold", "x"}, "--threshold takes a proximity"}}) {
        const auto refused = Run(extra);
        EXPECT_EQ(refused.exitCode, 1) << message;
        EXPECT_NE(refused.err.find(message), std::string::npos) << refused.err;
    }

    // A part of another kind of control, and an empty part (its run failed), are named.
    const auto first = home_.Write("p1.json", run.out);
    const auto letters = Run({"--json", "--part", "2/2"});
    const auto second = home_.Write("p2.json", letters.out);
    auto merged =
        test::RunCli({"significance", "merge", first.string(), second.string()}, home_.Path());
    EXPECT_EQ(merged.exitCode, 3);
    EXPECT_NE(merged.err.find(second.string() + ": its control texts are of another kind."),
              std::string::npos)
        << merged.err;
    const auto empty = home_.Write("p3.json", "");
    merged = test::RunCli({"significance", "merge", first.string(), empty.string()}, home_.Path());
    EXPECT_NE(merged.err.find(empty.string() + ": it is empty: its run did not finish"),
              std::string::npos)
        << merged.err;
}

TEST_F(CliSignificance, RefusesBadOptionsAndFiles) {
    struct Case {
        std::vector<std::string> extra;
        int exitCode;
    };
    const Case cases[] = {
        {{"--part", "1/2"}, 1}, // a part is only of use as JSON for merge
        {{"--part", "3/2", "--json"}, 1},
        {{"--kind", "lines"}, 1},
        {{"--controls", "0"}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.extra).exitCode, c.exitCode) << c.extra.front() << " " << c.extra[1];
    const auto notJson = home_.Write("bad.json", "{\"kind\":\"letters\",\"seed\":");
    EXPECT_EQ(test::RunCli({"significance", "merge", notJson.string()}, home_.Path()).exitCode, 3);
    EXPECT_EQ(test::RunCli({"significance", "merge", (home_ / "none.json").string()}, home_.Path())
                  .exitCode,
              3);
    // A file far larger than a part of ten controls can be is refused without being read
    // whole; a folder is not a part either.
    const auto huge = home_.Write(
        "huge.json", "{\"kind\":\"letters\",\"seed\":1,\"controls\":10,\"first\":0,\"bests\":[" +
                         std::string(8 << 20, '1'));
    const auto refused =
        test::RunCli({"significance", "merge", huge.string(), huge.string()}, home_.Path());
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_NE(refused.err.find("more than a part of this run can hold (66,126 bytes)"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(
        test::RunCli({"significance", "merge", home_.Path().string(), huge.string()}, home_.Path())
            .exitCode,
        3);
}

// The number of threads of a running process; 0 once it has ended.
int ThreadsOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return 0;
}

TEST_F(CliSignificance, ASignalCancelsTheRunAndLeavesNoHalfAnswer) {
    // A million controls keep the run busy for minutes. Its answer, JSON here, is written only
    // once the run has ended whole, so a cancelled run leaves standard output empty.
    const std::pair<int, int> signals[] = {{SIGTERM, 143}, {SIGINT, 130}};
    for (const auto& [signal, exitCode] : signals) {
        SCOPED_TRACE(signal);
        const std::filesystem::path out = home_ / "out.json", err = home_ / "err.txt";
        std::vector<std::string> args = {
            TAVLON_CLI_PATH, "significance", "--keys", "--range", "tanach", "--controls",
            "1000000",       "--json",       "tcd",    "vuz",     "--home", home_.Path().string()};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        // The signals as a terminal would deliver them, whatever this test was started with.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none, both;
        sigemptyset(&none);
        sigemptyset(&both);
        sigaddset(&both, SIGINT);
        sigaddset(&both, SIGTERM);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &both);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        const int spawned =
            posix_spawn(&pid, TAVLON_CLI_PATH, &files, &attributes, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
        ASSERT_EQ(spawned, 0);

        // The run's own threads are started after the signals are watched: from then on a
        // signal cancels the run instead of killing the program.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (ThreadsOf(pid) < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GE(ThreadsOf(pid), 2) << test::ReadFileBytes(err);
        kill(pid, signal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        const std::string errors = test::ReadFileBytes(err);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status) << "\n" << errors;
        EXPECT_EQ(WEXITSTATUS(status), exitCode) << errors;
        EXPECT_NE(errors.find("Significance test cancelled."), std::string::npos) << errors;
        EXPECT_EQ(test::ReadFileBytes(out), "");
    }
}

} // namespace
} // namespace tavlon
