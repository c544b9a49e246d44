// tavlon-cli els --batch FILE: many searches in one process, each under a header line, with
// the same rows as the same searches run one process each.

#include "support/cli_runner.h"
#include "support/corpus_test.h"
#include "support/mini_corpus.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavlon {
namespace {

namespace fs = std::filesystem;

fs::path WriteBatch(const fs::path& folder, const std::string& lines) {
    const fs::path file = folder / "searches.txt";
    std::ofstream(file, std::ios::binary) << lines;
    return file;
}

// A line split at blanks, as the batch splits one without quotes.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// What the batch should print for these lines: each header, then what a separate run of the
// line with the defaults before it prints.
std::string SeparateRuns(const std::vector<std::string>& defaults,
                         const std::vector<std::string>& lines, const fs::path& home) {
    std::string expected;
    for (const std::string& line : lines) {
        std::vector<std::string> args = {"els"};
        args.insert(args.end(), defaults.begin(), defaults.end());
        for (std::string& w : Words(line))
            args.push_back(std::move(w));
        const auto r = test::RunCli(args, home);
        EXPECT_EQ(r.exitCode, 0) << line << ": " << r.err;
        expected += "# " + line + "\n" + r.out;
    }
    return expected;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A program folder of its own, so that the minimum-skip cache starts empty in both ways of
// running the searches.
class CliElsBatchCorpus : public test::CorpusTest {
protected:
    void SetUpCorpus() override {
        for (const char* name : {"Tanach.dat", "Tanach.idx", "Bible.dat", "Bible.idx"})
            fs::create_symlink(Corpus() / name, home_ / name);
    }
    test::TempDir home_;
};

TEST_F(CliElsBatchCorpus, RowsAreThoseOfSeparateRunsInOrder) {
    // Full and minimum-skip searches, one and two words, both ranges, another format; the
    // last line finds Mordecai (above the prescan's skips) in what the third taught the cache.
    const std::vector<std::string> lines = {
        "--full --range torah --skips 1:1 תורה",
        "--full --range tanach --skips 1:40 --keys hartk",
        "--keys nrsfh",
        "--skips 1:200 --no-negative משה",
        "--full --range genesis --skips 1:30 --format csv --keys ,urv",
        "--keys nav tvri",
        "--keys nrsfh",
    };
    test::TempDir separate;
    for (const char* name : {"Tanach.dat", "Tanach.idx", "Bible.dat", "Bible.idx"})
        fs::create_symlink(Corpus() / name, separate / name);
    const std::string expected = SeparateRuns({}, lines, separate.Path());

    test::TempDir folder;
    const auto r =
        test::RunCli({"els", "--batch", WriteBatch(folder.Path(), Joined(lines))}, home_.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, expected);
    EXPECT_TRUE(r.err.empty()) << r.err;
    // The batch kept what its minimum-skip searches learned, as the separate runs did.
    EXPECT_EQ(fs::file_size(home_ / "ELS.dat"), fs::file_size(separate / "ELS.dat"));
}

class CliElsBatch : public ::testing::Test {
protected:
    void SetUp() override { test::WriteMiniCorpus(home_.Path(), test::SampleVerses()); }
    test::ProgramResult Batch(const std::string& lines, std::vector<std::string> options = {}) {
        file_ = WriteBatch(folder_.Path(), lines);
        std::vector<std::string> args = {"els"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {"--batch", file_.string()});
        return test::RunCli(args, home_.Path());
    }
    test::TempDir home_, folder_;
    fs::path file_;
};

TEST_F(CliElsBatch, ABadLineIsNamedAndTheOthersStillRun) {
    const std::vector<std::string> good = {"--full --range tanach --skips 1:3 --keys tu",
                                           "--full --range tanach --skips 1:2 --keys vt"};
    const auto r = Batch(good[0] + "\n--bogus tu\n--keys --range tanach xyz 12\n" + good[1] +
                         "\n--full --range tanach 'tu\n");
    EXPECT_EQ(r.exitCode, 3);
    const std::string place = file_.string() + ":";
    for (const std::string& said :
         {place + "2: unknown option --bogus\n",
          place + "3: Word must consist of at least 2 characters\n",
          place + "5: a quote (') is not closed\n",
          std::string("3 of 5 searches failed: lines 2, 3 and 5 of ") + file_.string() + ".\n"})
        EXPECT_NE(r.err.find(said), std::string::npos) << said << "\nin:\n" << r.err;
    // Every search line has its header, a failed one with nothing under it.
    const auto separate = [&](const std::string& line) {
        return SeparateRuns({}, {line}, home_.Path());
    };
    EXPECT_EQ(r.out, separate(good[0]) + "# --bogus tu\n# --keys --range tanach xyz 12\n" +
                         separate(good[1]) + "# --full --range tanach 'tu\n");
}

TEST_F(CliElsBatch, BlankLinesAndCommentsAreSkippedButCounted) {
    const std::string line = "--full --range tanach --skips 1:3 --keys tu";
    const auto r = Batch("# searches\n\n   \t\n  # an indented comment\r\n  " + line +
                         "  \r\n--range 'tanach x' tu\n");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, SeparateRuns({}, {line}, home_.Path()) + "# --range 'tanach x' tu\n");
    // The quotes kept the blank inside the value; the line number counts the skipped lines.
    EXPECT_NE(r.err.find(file_.string() + ":6: Unknown range 'tanach x'."), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("1 of 2 searches failed: line 6"), std::string::npos) << r.err;
}

TEST_F(CliElsBatch, TheCommandLineGivesEveryLineItsDefaults) {
    // A line's own option replaces the default; the flags of the command line stay on.
    const std::vector<std::string> flags = {"--full", "--range", "tanach", "--keys"};
    std::vector<std::string> defaults = flags;
    defaults.insert(defaults.end(), {"--skips", "1:2"});
    const std::vector<std::string> own = {"--skips 1:9 tu", "--no-negative --skips 1:9 vt"};
    const auto r = Batch(Joined({"tu", own[0], own[1]}), defaults);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string first = SeparateRuns(defaults, {"tu"}, home_.Path());
    EXPECT_EQ(r.out, first + SeparateRuns(flags, own, home_.Path()));
    // The skips of the line made a difference: more rows than under the default.
    EXPECT_GT(r.out.size(), 2 * first.size());
}

TEST_F(CliElsBatch, WhatCannotBeABatchIsRefused) {
    const std::string file = WriteBatch(folder_.Path(), "--keys tu\n").string();
    const std::string missing = (folder_ / "missing.txt").string();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string said;
    } cases[] = {
        {{"els", "--keys", "tu", "--batch", file}, 1, "the words are read from the file"},
        {{"els", "--batch", missing}, 3, "The batch file cannot be read: " + missing},
        {{"els", "--batch", folder_.Path().string()}, 3, "is a folder"},
    };
    for (const Case& c : cases) {
        const auto r = test::RunCli(c.args, home_.Path());
        EXPECT_EQ(r.exitCode, c.exitCode) << c.said << ": " << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // A line cannot start a batch of its own, nor name another program folder.
    const auto nested = Batch("--batch " + file + " tu\n--home . tu\n");
    EXPECT_EQ(nested.exitCode, 3);
    EXPECT_NE(nested.err.find(":1: unknown option --batch"), std::string::npos) << nested.err;
    EXPECT_NE(nested.err.find(":2: unknown option --home"), std::string::npos) << nested.err;
}

} // namespace
} // namespace tavlon
