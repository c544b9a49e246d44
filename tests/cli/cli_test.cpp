// tavlon-cli run as a user runs it: exit codes, messages, and output on a small corpus and on
// the real one.

#include "support/cli_runner.h"
#include "support/corpus_test.h"
#include "support/mini_corpus.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavlon {
namespace {

// Each case must exit 1, put the usage text on stderr and print nothing on stdout.
TEST(Cli, BadArgumentsPrintUsageAndExitOne) {
    test::TempDir mini;
    test::WriteMiniCorpus(mini.Path(), test::SampleVerses());
    // An empty command line, an unknown command, missing or malformed numbers, a negative place,
    // too few verse parts, an unaccepted book name, chapter 0, an unknown option and an option
    // without its value.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"locate"},
        {"locate", "12x"},
        {"locate", "-1"},
        {"verse", "1", "1"},
        {"verse", "Gen", "1", "1"},
        {"verse", "1", "0", "1"},
        {"info", "--bogus"},
        {"locate", "1", "--home"},
    };
    for (const auto& args : cases) {
        const auto r = test::RunCli(args, mini.Path());
        EXPECT_EQ(r.exitCode, 1) << ::testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage: tavlon-cli"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // Places that do not exist are bad arguments too, with their own message.
    const auto beyond = test::RunCli({"locate", "30"}, mini.Path());
    EXPECT_EQ(beyond.exitCode, 1);
    EXPECT_NE(beyond.err.find("beyond the end"), std::string::npos);
    // Genesis 1 of the mini corpus has no third verse, and the message names both the verse and
    // the book.
    const auto noVerse = test::RunCli({"verse", "1", "1", "3"}, mini.Path());
    EXPECT_EQ(noVerse.exitCode, 1);
    EXPECT_NE(noVerse.err.find("There is no verse 1:3 in Genesis."), std::string::npos);
}

// An empty folder holds no corpus, so each command must exit 2 with the setup message at the very
// start of stderr; rfind at 0 tests a prefix. Info is given the same three numbers and still
// expects 2, not 1.
TEST(Cli, MissingOrDamagedCorpusExitsTwo) {
    test::TempDir empty;
    for (const char* command : {"info", "locate", "verse"}) {
        const auto r = test::RunCli({command, "1", "1", "1"}, empty.Path());
        EXPECT_EQ(r.exitCode, 2) << command;
        EXPECT_EQ(r.err.rfind("Problem initializing.\nYou should run the setup program again.", 0),
                  0u)
            << r.err;
    }
    // The environment names the folder when --home does not.
    const auto r =
        test::RunProgram(TAVLON_CLI_PATH, {"info"}, {{"TAVLON_HOME", empty.Path().string()}});
    // With no --home, the TAVLON_HOME variable alone points the program at the empty folder.
    EXPECT_EQ(r.exitCode, 2);
}

TEST(Cli, LocateAndVerseOnASmallCorpus) {
    test::TempDir mini;
    test::WriteMiniCorpus(mini.Path(), test::SampleVerses());
    auto r = test::RunCli({"locate", "9"}, mini.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Places are zero-based letter offsets printed as book, chapter, verse and letter in padded
    // columns: offset 9 is the first letter of Genesis 1:2 here.
    EXPECT_EQ(r.out, " 1:  1:  2:1\n");
    // A book name in lower case is accepted; verse prints the Hebrew line, then its translation.
    r = test::RunCli({"verse", "genesis", "1", "2"}, mini.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "הארץ היתה\nAnd the earth was\n");
    // The folder may also come as an inline --home=PATH argument.
    r = test::RunCli({"verse", "--home=" + mini.Path().string(), "2", "1", "1"});
    EXPECT_EQ(r.out, "ואלה שמות מלכים\nNow these are the names\n");
}

using CliCorpus = test::CorpusTest;

TEST_F(CliCorpus, RealCorpus) {
    const auto home = Corpus();
    auto r = test::RunCli({"verse", "1", "1", "1"}, home);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "בראשית ברא אלהים את השמים ואת הארץ\n"
                     "In the beginning God created the heaven and the earth.\n");
    // Info lists Exodus as starting at 78069, so that offset locates to book 2, chapter 1, verse
    // 1, letter 1.
    r = test::RunCli({"locate", "78069"}, home);
    EXPECT_EQ(r.out, " 2:  1:  1:1\n");
    r = test::RunCli({"info"}, home);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The Tanach spans offsets 0 to 1197041, which matches its 1197042 letters.
    for (const char* line :
         {"All the Torah\t0\t304849\n", "All the Tanach\t0\t1197041\n", "Exodus\t78069\t",
          "Verses\t23213 in 39 books\n", "1197042 letters", "23213 records"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " not in:\n" << r.out;
}

} // namespace
} // namespace tavlon

namespace tavlon {
namespace {

// Each refused els call must exit with its code and show its message somewhere in stderr.
TEST(CliEls, RefusalsAndTheirMessages) {
    test::TempDir mini;
    test::WriteMiniCorpus(mini.Path(), test::SampleVerses());
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"els"}, 1, "No words entered for search"},
        {{"els", "--keys", "t"}, 1, "Word must consist of at least 2 characters"},
        {{"els", "abc"}, 1, "is not a Hebrew word"},
        {{"els", "--keys", "cr", "--width", "5"}, 1, "--width takes a number from 10 to"},
        {{"els", "--keys", "cr", "--height", "0"}, 1, "--height takes a number from 10 to"},
        {{"els", "--keys", "cr", "--skips", "5"}, 1, "--skips takes FIRST:LAST"},
        {{"els", "--keys", "cr", "--range", "mars"}, 1, "Unknown range"},
    };
    for (const Case& c : cases) {
        const auto r = test::RunCli(c.args, mini.Path());
        EXPECT_EQ(r.exitCode, c.exitCode) << ::testing::PrintToString(c.args);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// Running one minimum-skip search twice must give the same output and leave ELS.dat unchanged byte
// for byte.
TEST(CliEls, SecondMinimumSkipSearchUsesTheCache) {
    test::TempDir mini;
    test::WriteMiniCorpus(mini.Path(), test::SampleVerses());
    // Without a prescan the main scan proves the minimum skip and the cache keeps it.
    const std::vector<std::string> args = {"els", "--keys",  "ch",    "--prescan",
                                           "0",   "--range", "tanach"};
    const auto first = test::RunCli(args, mini.Path());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_FALSE(first.out.empty());
    ASSERT_TRUE(std::filesystem::exists(mini / "ELS.dat"));
    const std::string cache = test::ReadFileBytes(mini / "ELS.dat");
    const auto second = test::RunCli(args, mini.Path());
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(test::ReadFileBytes(mini / "ELS.dat"), cache); // nothing new to remember
}

using CliElsCorpus = test::CorpusTest;

TEST_F(CliElsCorpus, RealCorpus) {
    const auto home = Corpus();
    test::TempDir out;
    auto r = test::RunCli({"els", "--keys", ",urv", "--range", "genesis", "--full", "--skips",
                           "50:50", "--report", (out / "data.rtf").string(), "--matrix", "1"},
                          home);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The first result line holds the place, a value with its size in brackets, then both skip
    // bounds, tab-separated.
    EXPECT_EQ(r.out.rfind(" 1:  1:  1:6\t4.12 (1 x 4)\t50\t50\n", 0), 0u) << r.out;
    // The matrix shows one bracketed letter per row, so the word found appears as a column of
    // four.
    EXPECT_NE(r.out.find("\n[ת]\n[ו]\n[ר]\n[ה]\n"), std::string::npos) << r.out;
    // The report file must begin with the RTF header.
    EXPECT_EQ(test::ReadFileBytes(out / "data.rtf").rfind("{\\rtf1", 0), 0u);

    // Every pair of alephs in the Tanach: far more than a search can hold. The first 65,535
    // are listed (one word: one row each), and the word is named.
    r = test::RunCli(
        {"els", "--keys", "tt", "--full", "--range", "tanach", "--no-negative", "--skips", "1:20"},
        home);
    // Exit code 3 marks a search cut off at its limit; exactly 65,535 result lines must still be
    // printed.
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 65535);
    EXPECT_NE(r.err.find("limit of 65,535 matches in one direction for \xD7\x90\xD7\x90 "
                         "(forwards)"),
              std::string::npos)
        << r.err;
}

} // namespace
} // namespace tavlon
