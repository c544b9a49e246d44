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

TEST_F(ConcordanceCli, OneRowPerVerseEnglishFirst) {
    const std::string gen1 = "\tIn the beginning\n", gen2 = "\tAnd the earth was\n",
                      exo1 = "\tNow these are the names\n";
    const std::string heGen1 = "\tבראשית ברא\n", heGen2 = "\tהארץ היתה\n",
                      heExo1 = "\tואלה שמות מלכים\n";
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        // Location, language, hits, the verse: "these" and "the" are two hits of one verse.
        {{"--he", "א", "--substring", "--en", "the", "--match-case"},
         " 1:  1:  1\tEnglish\t1" + gen1 + " 1:  1:  2\tEnglish\t1" + gen2 +
             " 2:  1:  1\tEnglish\t2" + exo1 + " 1:  1:  1\tHebrew\t2" + heGen1 +
             " 1:  1:  2\tHebrew\t1" + heGen2 + " 2:  1:  1\tHebrew\t1" + heExo1},
        // Hebrew typed with Latin keys and a final letter; a phrase across a verse start.
        {{"--keys", "--he", "nkfho"}, " 2:  1:  1\tHebrew\t1" + heExo1},
        {{"--keys", "--he", "crt vtr."}, " 1:  1:  1\tHebrew\t1" + heGen1},
        // Hebrew terms match whole words unless asked otherwise: bara also opens bereshit.
        {{"--keys", "--he", "crt"}, " 1:  1:  1\tHebrew\t1" + heGen1},
        {{"--keys", "--he", "crt", "--substring"}, " 1:  1:  1\tHebrew\t2" + heGen1},
        {{"--keys", "--he", "t"}, ""},
        {{"--en", "the", "--whole-word"},
         " 1:  1:  1\tEnglish\t1" + gen1 + " 1:  1:  2\tEnglish\t1" + gen2 +
             " 2:  1:  1\tEnglish\t1" + exo1},
        // "earth" begins 5 characters before "was": no row within 4, a row within 5; with no
        // limit every step of the sweep gives a result until a term runs out.
        {{"--en", "earth", "--en", "was", "--en-distance", "4"}, ""},
        {{"--en", "earth", "--en", "was", "--distance", "5"}, " 1:  1:  2\tEnglish\t1" + gen2},
        {{"--en", "names", "--en", "beginning", "--distance", "0"},
         " 1:  1:  1\tEnglish\t1" + gen1},
        // Without case the term may begin inside a word; "HE" and "he" are one entry, as in
        // the window's list.
        {{"--en", "HE", "--en", "he"},
         " 1:  1:  1\tEnglish\t1" + gen1 + " 1:  1:  2\tEnglish\t1" + gen2 +
             " 2:  1:  1\tEnglish\t2" + exo1},
    };
    for (const Case& c : cases) {
        const auto r = Concordance(c.args, home.Path());
        EXPECT_EQ(r.exitCode, 0) << ::testing::PrintToString(c.args) << r.err;
        EXPECT_EQ(r.out, c.out) << ::testing::PrintToString(c.args);
        // Nothing found is said, not only shown as an empty list.
        EXPECT_EQ(r.err.find("No verses found.") != std::string::npos, c.out.empty())
            << ::testing::PrintToString(c.args) << r.err;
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
        {"--en", "the", "--whole-word", "--substring"},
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
