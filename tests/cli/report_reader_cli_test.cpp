// The RTF reports as another program reads them: AbiWord turns each report into plain text, and
// its Hebrew reads in order, the lines about the search included.

#include "support/cli_runner.h"
#include "support/mini_corpus.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tavlon {
namespace {

namespace fs = std::filesystem;

// The text without the direction marks a reader may put around runs (LRM, RLM, LRE to RLO).
std::string WithoutDirectionMarks(const std::string& text) {
    static const std::vector<std::string> marks = {"\u200E", "\u200F", "\u202A", "\u202B",
                                                   "\u202C", "\u202D", "\u202E"};
    std::string out = text;
    for (const std::string& mark : marks)
        for (std::size_t at; (at = out.find(mark)) != std::string::npos;)
            out.erase(at, mark.size());
    return out;
}

TEST(ReportReader, AbiwordReadsEveryReportsHebrewInReadingOrder) {
    const fs::path abiword = "/usr/bin/abiword";
    if (!fs::exists(abiword))
        GTEST_SKIP() << "abiword is not installed (./test.sh installs it)";
    test::TempDir home;
    test::WriteMiniCorpus(home.Path(), test::SampleVerses());
    const std::string bara = "\u05D1\u05E8\u05D0"; // bet resh aleph, as it is read

    struct Case {
        std::vector<std::string> args; // the command, without --report
        std::vector<std::string> lines;
    } const cases[] = {
        {{"els", "--keys", "crt", "--full", "--skips", "1:1", "--range", "tanach"},
         {"ELS search results for words: " + bara, "Words: " + bara + " (skip 1)",
          "Range: All the Tanach", "Results: 2", "Program: Tavlon "}},
        {{"gematria-search", "--keys", "crt"},
         {"Gematria Search results for value: 203 ( " + bara + " )", " 1:  1:  1:7\t\t" + bara,
          "Results: 1"}},
        // One verse: bara stands there alone and (inside a word, not counted) in bereshit.
        {{"concordance", "--keys", "--he", "crt"}, {"Hebrew words: " + bara, "Results: 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const fs::path report = home / (c.args[0] + ".rtf");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--report", report.string()});
        const auto r = test::RunCli(args, home.Path());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto converted = test::RunProgram(abiword.string(), {"--to=txt", report.string()},
                                                {{"HOME", home.Path().string()}});
        ASSERT_EQ(converted.exitCode, 0) << converted.err;
        fs::path text = report;
        text.replace_extension(".txt");
        const std::string read = WithoutDirectionMarks(test::ReadFileBytes(text));
        for (const std::string& line : c.lines)
            EXPECT_NE(read.find(line), std::string::npos) << line << "\n---\n" << read;
    }
}

} // namespace
} // namespace tavlon
