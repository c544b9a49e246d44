// tavlon-cli concordance run as a user runs it.

#include "support/mini_corpus.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

test::ProgramResult Concordance(std::vector<std::string> args, const std::filesystem::path& home) {
    args.insert(args.begin(), "concordance");
    args.push_back("--home");
    args.push_back(home.string());
    return test::RunProgram(TAVLON_CLI_PATH, args, {{"TAVLON_HOME", ""}});
}

// "In the beginning / And the earth was" (Genesis 1:1-2), "Now these are the names"
// (Exodus 1:1); the Hebrew verses "crtah, crt / vtrm vh,v / utkv anu, nkfho".
class ConcordanceCli : public ::testing::Test {
protected:
    void SetUp() override { test::WriteMiniCorpus(home.Path(), test::SampleVerses()); }
    test::TempDir home;
};

TEST_F(ConcordanceCli, RowsOfBothLanguagesEnglishFirst) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--he", "א", "--en", "the", "--match-case"},
         " 1:  1:  1\tEnglish\n 1:  1:  2\tEnglish\n 2:  1:  1\tEnglish\n 2:  1:  1\tEnglish\n"
         " 1:  1:  1\tHebrew\n 1:  1:  1\tHebrew\n 1:  1:  2\tHebrew\n 2:  1:  1\tHebrew\n"},
        // Hebrew typed with Latin keys and a final letter; a phrase across a verse start.
        {{"--keys", "--he", "nkfho"}, " 2:  1:  1\tHebrew\n"},
        {{"--keys", "--he", "crt vtr."}, " 1:  1:  1\tHebrew\n"},
        // "earth" begins 5 characters before "was": no row within 4, a row within 5; with no
        // limit every step of the sweep gives a row until a term runs out.
        {{"--en", "earth", "--en", "was", "--en-distance", "4"}, ""},
        {{"--en", "earth", "--en", "was", "--distance", "5"}, " 1:  1:  2\tEnglish\n"},
        {{"--en", "names", "--en", "beginning", "--distance", "0"}, " 1:  1:  1\tEnglish\n"},
        // Without case the term may begin inside a word; "HE" and "he" are one entry, as in
        // the window's list.
        {{"--en", "HE", "--en", "he"},
         " 1:  1:  1\tEnglish\n 1:  1:  2\tEnglish\n"
         " 2:  1:  1\tEnglish\n 2:  1:  1\tEnglish\n"},
    };
    for (const Case& c : cases) {
        const auto r = Concordance(c.args, home.Path());
        EXPECT_EQ(r.exitCode, 0) << ::testing::PrintToString(c.args) << r.err;
        EXPECT_EQ(r.out, c.out) << ::testing::PrintToString(c.args);
    }
}

TEST_F(ConcordanceCli, BadArgumentsAndMissingCorpus) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--en", ""},
        {"--distance", "-1"},
        {"--en", "the", "--he-distance", "x"},
        {"--he", "abc"},
        {"--en", "the", "extra"},
    };
    for (const auto& args : cases) {
        const auto r = Concordance(args, home.Path());
        EXPECT_EQ(r.exitCode, 1) << ::testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage: tavlon-cli"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_NE(Concordance({}, home.Path()).err.find("No text was entered for search."),
              std::string::npos);
    test::TempDir empty;
    EXPECT_EQ(Concordance({"--en", "the"}, empty.Path()).exitCode, 2);
}

TEST_F(ConcordanceCli, ReportHoldsTheTermsAndTheRows) {
    const auto file = home / "data.rtf";
    const auto r =
        Concordance({"--en", "names", "--he", "שמות", "--report", file.string()}, home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string rtf = test::ReadFileBytes(file);
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("Hebrew words: "), std::string::npos);
    EXPECT_NE(rtf.find("\\u1513\\'f9\\u1502\\'ee\\u1493\\'e5\\u1514\\'fa"),
              std::string::npos); // reading order
    EXPECT_NE(rtf.find("English words: names"), std::string::npos);
    EXPECT_NE(rtf.find(" 2:  1:  1        English        "), std::string::npos);
    EXPECT_NE(rtf.find(" 2:  1:  1        Hebrew         "), std::string::npos);
    // A report that cannot be written says so and leaves nothing behind.
    const auto bad = Concordance(
        {"--en", "names", "--report", (home / "no/such/dir/x.rtf").string()}, home.Path());
    EXPECT_EQ(bad.exitCode, 3);
    EXPECT_NE(bad.err.find("The report was not written"), std::string::npos);
}

} // namespace
} // namespace tavlon
