// The gematria, numeral, calendar, year-verse and gematria-search commands run as a user runs
// them.

#include "support/cli_runner.h"
#include "support/corpus_test.h"
#include "support/mini_corpus.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

// Matches may overlap, because each search restarts one place after the last match: "aa" is found
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(GematriaCli, ValuesByEveryMethodInDisplayOrder) {
    // Each line is a method and its value. Reduced comes to 17 because yod counts 1: 1+5+6+5.
    // IntegralReduced takes 26 down to 2+6 = 8.
    const std::string expected = "Absolute\t26\nReduced\t17\nIntegralReduced\t8\nOrdinal\t26\n"
                                 "Squared\t186\nAtbash\t300\nAtbach\t104\n";
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"gematria", "יהוה"}, {"gematria", "--keys", "hvuv"}, {"gematria", "יְהוָה"}}) {
        const auto r = test::RunCli(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, expected) << args.back();
    }
    // A phrase is valued as one string: final forms count as regular ones.
    auto r = test::RunCli({"gematria", "אם", "אמ"});
    // Aleph-mem counts 1+40 whether the mem is final or not, so the two words together come to
    // 41+41 = 82.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Absolute\t82");
    // No word at all, or Latin letters without --keys, is refused with exit 1 and empty stdout.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"gematria"}, {"gematria", "hvuv"}}) {
        r = test::RunCli(args);
        EXPECT_EQ(r.exitCode, 1) << args.back();
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(GematriaCli, Numerals) {
    const std::pair<const char*, const char*> cases[] = {
        {"5784", "התשפד"}, {"15", "טו"}, {"16", "טז"}, {"900", "תתק"}, {"10000", "י"}, {"1", "א"}};
    for (const auto& [number, numeral] : cases) {
        const auto r = test::RunCli({"numeral", number});
        EXPECT_EQ(r.exitCode, 0) << number;
        EXPECT_EQ(r.out, std::string(numeral) + "\n") << number;
    }
    // The accepted range runs from 1 to 10000; zero, 10001, a non-number and a negative number all
    // exit with 1.
    for (const char* bad : {"0", "10001", "x", "-5"}) {
        const auto r = test::RunCli({"numeral", bad});
        EXPECT_EQ(r.exitCode, 1) << bad;
        EXPECT_TRUE(r.out.empty()) << bad;
    }
}

TEST(GematriaCli, CalendarDates) {
    // Each line gives the Hebrew year, month number and day, the date in letters, and the weekday.
    // Month 1 is Tishri, so 16 September 2023 is the first day of 5784.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"2023", "9", "16"}, "5784 1 1\tא תשרי התשפד\tשבת\n"},
        {{"2024", "3", "11"}, "5784 7 1\tא אדר התשפד\tשני\n"}, // Adar II, plain name
        {{"2024", "4", "23"}, "5784 8 15\tטו ניסן התשפד\tשלישי\n"},
        {{"2000", "1", "1"}, "5760 4 23\tכג טבת התשס\tשבת\n"},
        {{"1997", "10", "2"}, "5758 1 1\tא תשרי התשנח\tחמישי\n"},
        {{"2024", "2", "31"}, "5784 6 22\tכב אדר התשפד\tשבת\n"}, // 2 March: Adar I
        {{"-3761", "9", "7"}, "1 1 1\tא תשרי א\tשני\n"},         // the epoch, BCE
        {{"-3761", "9", "6"}, "0 0 0\t  \tראשון\n"},
    };
    for (const auto& [date, line] : cases) {
        auto args = date;
        args.insert(args.begin(), "calendar");
        const auto r = test::RunCli(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, line) << date[0] << "-" << date[1] << "-" << date[2];
    }
    // Year 0, month 13, day 32, month 0 and a date far before the epoch each start stderr with
    // "Bad date value".
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"0", "1", "1"},
                                                {"2023", "13", "1"},
                                                {"2023", "1", "32"},
                                                {"2023", "0", "1"},
                                                {"-4714", "11", "24"}}) {
        auto args = bad;
        args.insert(args.begin(), "calendar");
        const auto r = test::RunCli(args);
        EXPECT_EQ(r.exitCode, 1) << bad[0] << "-" << bad[1] << "-" << bad[2];
        EXPECT_EQ(r.err.rfind("Bad date value\n", 0), 0u) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // A month given as a word does not parse as a number, so usage is printed instead.
    const auto r = test::RunCli({"calendar", "2023", "September", "16"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("usage: tavlon-cli calendar"), std::string::npos);
}

// year-verse prints the Hebrew year for the date, then the verse whose place in the text, counted
// from 0, is that year.
TEST(GematriaCli, YearVerseOnASmallCorpus) {
    test::TempDir mini;
    test::WriteMiniCorpus(mini.Path(), test::SampleVerses());
    auto r =
        test::RunCli({"year-verse", "-4000", "1", "1"}, mini.Path()); // before the epoch: verse 0
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "0\n 1:  1:  1\tבראשית ברא\tIn the beginning\n");
    // January of -3760 falls after the Tishri that began year 1, so the second verse is printed.
    r = test::RunCli({"year-verse", "-3760", "1", "1"}, mini.Path()); // Hebrew year 1
    EXPECT_EQ(r.out, "1\n 1:  1:  2\tהארץ היתה\tAnd the earth was\n");
    r = test::RunCli({"year-verse", "-3759", "12", "1"},
                     mini.Path()); // Hebrew year 3: the text has 3
    EXPECT_EQ(r.exitCode, 0);
    // Year 3 is past the three sample verses, numbered 0 to 2: the program says there is no such
    // verse and still exits 0.
    EXPECT_EQ(r.out, "3\nno such verse\n");
    r = test::RunCli({"year-verse", "2023", "1", "0"}, mini.Path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.rfind("Bad date value\n", 0), 0u);
    test::TempDir empty;
    // A folder without a corpus gives the corpus exit code, 2.
    EXPECT_EQ(test::RunCli({"year-verse", "2023", "1", "1"}, empty.Path()).exitCode, 2);
}

TEST(GematriaCli, SearchOnASmallCorpus) {
    test::TempDir mini;
    test::WriteMiniCorpus(mini.Path(), test::SampleVerses());
    // Bet-resh-aleph is 203: by number (blanks around it do not count), or by the word itself.
    for (const std::string value : {"203", " 203 ", "ברא"}) {
        const auto r = test::RunCli({"gematria-search", value}, mini.Path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, " 1:  1:  1:7\tברא\n") << value;
    }
    // Verses: three-field locations, a blank before each word, final forms.
    auto r = test::RunCli({"gematria-search", "716", "--verses"}, mini.Path());
    EXPECT_EQ(r.out, " 1:  1:  2\t הארץ היתה\n");
    // With --keys, the comma in the typed keys does not break the phrase into separate values.
    r = test::RunCli(
        {"gematria-search", "--verses", "--method", "Ordinal", "--keys", "utkv anu, nkfho"},
        mini.Path());
    EXPECT_EQ(r.out, " 2:  1:  1\t ואלה שמות מלכים\n");
    // Integral Reduced 5: the words whose Absolute sum leaves 5 after nines (203 and 140).
    r = test::RunCli({"gematria-search", "5", "--method", "integral reduced"}, mini.Path());
    EXPECT_EQ(r.out, " 1:  1:  1:7\tברא\n 2:  1:  1:9\tמלכים\n");
    // No word with value 7 gives empty stdout and exit 0: an empty result is not an error.
    r = test::RunCli({"gematria-search", "7"}, mini.Path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.empty());
    // Refused: a missing value, zero, a value that is neither a number nor Hebrew, an unknown
    // method name, and two values.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"gematria-search"},
                                               {"gematria-search", "0"},
                                               {"gematria-search", "abc"},
                                               {"gematria-search", "26", "--method", "Gematria"},
                                               {"gematria-search", "1", "2"}}) {
        r = test::RunCli(args, mini.Path());
        EXPECT_EQ(r.exitCode, 1) << args.back();
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(GematriaCli, SearchReport) {
    test::TempDir mini;
    test::WriteMiniCorpus(mini.Path(), test::SampleVerses());
    // The report is written inside the program folder, so each run of the test starts without one.
    const auto report = mini / "data.rtf";
    auto r = test::RunCli({"gematria-search", "--keys", "crt", "--report", report.string()},
                          mini.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string rtf = test::ReadFileBytes(report);
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u);
    // The word in reading order (bet resh aleph), marked right to left.
    const std::string bara =
        "{\\rtlch\\af4\\f4\\lang1037\\uc1 \\u1489\\'e1\\u1512\\'f8\\u1488\\'e0}";
    EXPECT_NE(rtf.find("Gematria Search results for value: 203 \\plain\\f4\\fs20 ( " + bara + " )"),
              std::string::npos);
    EXPECT_NE(rtf.find("Gematria method used: Absolute"), std::string::npos);
    EXPECT_NE(
        rtf.find("\\tab \\tab  1:  1:  1:7\\tab \\tab \\plain\\f4\\fs20 " + bara + "\r\n\\par "),
        std::string::npos);
    // The count is followed straight away by the date line, whose value changes from run to run
    // and so is not compared.
    EXPECT_NE(rtf.find("Results: 1\r\n\\par Date: "), std::string::npos);
    EXPECT_EQ(rtf.substr(rtf.size() - 3), "\r\n}");
    // A report that cannot be written leaves no file and says so.
    r = test::RunCli({"gematria-search", "203", "--report", (mini / "no" / "data.rtf").string()},
                     mini.Path());
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("The report was not written"), std::string::npos);
}

using GematriaCliCorpus = test::CorpusTest;

TEST_F(GematriaCliCorpus, RealCorpus) {
    const auto home = Corpus();
    auto r = test::RunCli({"gematria-search", "26"}, home);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind(" 1:  2:  4:", 0), 0u); // the name first stands in Genesis 2:4
    // The name appears in more than 5000 words of the full text, so the search is counted rather
    // than compared line by line.
    EXPECT_GT(Count(r.out, "\tיהוה\n"), 5000u);
    // 2701 is the whole first verse of Genesis, so --verses must list it first.
    r = test::RunCli({"gematria-search", "2701", "--verses"}, home);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1),
              " 1:  1:  1\t בראשית ברא אלהים את השמים ואת הארץ\n");
    r = test::RunCli({"year-verse", "2023", "1", "1"}, home); // 5783: Deuteronomy 32:24
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("5783\n 5: 32: 24\tמזי רעב", 0), 0u) << r.out;
    // The year 20000 gives a verse number past the end of the text, as in the small corpus.
    r = test::RunCli({"year-verse", "20000", "1", "1"}, home);
    EXPECT_EQ(r.out, "23760\nno such verse\n");
}

} // namespace
} // namespace tavlon
