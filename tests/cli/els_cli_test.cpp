// tavlon-cli els: the matrix it draws, and the same answer for a cyclic search whichever way
// the engine finds it.

#include "support/cli_runner.h"
#include "support/corpus_test.h"
#include "support/mini_corpus.h"
#include "support/run_program.h"
#include "support/svg_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tavlon {
namespace {

TEST(CliElsMatrix, RowsRunRightToLeftWithTheWordsInBrackets) {
    // "tj" at skip 10 from 0 and "cs" at skip 5 from 1 lie closest at a row width of 5: a
    // rectangle of 2 columns and 3 rows from position 0, two of its letters unmarked.
    test::TempDir home;
    test::WriteMiniCorpus(home.Path(), {{1, 1, 1, "tczzzzszzzjzzzzzzzzz", "One"}});
    const auto r = test::RunCli({"els", "--keys", "tj", "cs", "--range", "tanach", "--matrix", "1"},
                                home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, " 1:  1:  1:1\t3.61 (2 x 3)\t5\t10,5\n"
                     "\n"
                     "[ב][א]\n"
                     "[ד] ז \n"
                     " ז [ח]\n");
}

// A program folder of its own, so the minimum-skip cache starts empty.
class CliElsCyclicCorpus : public test::CorpusTest {
protected:
    void SetUpCorpus() override {
        for (const char* name : {"Tanach.dat", "Tanach.idx", "Bible.dat", "Bible.idx"})
            std::filesystem::create_symlink(Corpus() / name, home_ / name);
    }
    test::TempDir home_;
};

TEST_F(CliElsCyclicCorpus, ACyclicSearchGivesOneAnswerWithOrWithoutThePrescanAndTheCache) {
    // The word reads at skip 1 across the end of Genesis into Exodus: a cyclic search finds it
    // there, in the prescan, in the main scan and from the cache alike.
    const std::vector<std::string> search = {"els", "--range", "genesis", "--cyclic", "רימואל"};
    auto with = [&](const char* prescan) {
        auto args = search;
        args.insert(args.end(), {"--prescan", prescan});
        return test::RunCli(args, home_.Path());
    };
    const auto prescan = with("3");
    ASSERT_EQ(prescan.exitCode, 0) << prescan.err;
    EXPECT_EQ(prescan.out.substr(prescan.out.rfind('\t')), "\t1\n");
    const auto mainScan = with("0"); // proves the minimum skip and stores it
    EXPECT_EQ(mainScan.out, prescan.out);
    const auto cached = with("0");
    EXPECT_EQ(cached.out, prescan.out);

    // Without cyclic the word must stay inside Genesis: its minimum skip there is 30, backwards.
    const auto plain =
        test::RunCli({"els", "--range", "genesis", "--prescan", "0", "רימואל"}, home_.Path());
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.out.substr(plain.out.rfind('\t')), "\t-30\n");
}

} // namespace
} // namespace tavlon

namespace tavlon {
namespace {

TEST(CliElsAll, StreamsWhatAFullSearchListsAndRefusesOtherSearches) {
    test::TempDir home;
    test::WriteMiniCorpus(home.Path(), {{1, 1, 1, "tczzzzszzzjzzzzzzzzztczzszzzjzz", "One"}});
    // The rows, the JSON, and the matrix drawn after the rows.
    const std::vector<std::string> outputs[] = {{}, {"--json"}, {"--matrix", "2"}};
    for (const auto& output : outputs) {
        std::vector<std::string> full = {"els", "--keys", "--full", "--range", "tanach", "zz"};
        full.insert(full.end(), output.begin(), output.end());
        const auto listed = test::RunCli(full, home.Path());
        ASSERT_EQ(listed.exitCode, 0) << listed.err;
        full.push_back("--all");
        const auto streamed = test::RunCli(full, home.Path());
        ASSERT_EQ(streamed.exitCode, 0) << streamed.err;
        EXPECT_EQ(streamed.out, listed.out) << full[6];
        EXPECT_FALSE(streamed.out.empty());
    }
    const std::vector<std::string> refused[] = {
        {"els", "--keys", "--all", "zz"},                 // minimum skip keeps a few anyway
        {"els", "--keys", "--full", "--all", "zz", "tc"}, // one word only
    };
    for (const auto& args : refused) {
        const auto r = test::RunCli(args, home.Path());
        EXPECT_EQ(r.exitCode, 1) << args.back();
        EXPECT_NE(r.err.find("--all"), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace tavlon

namespace tavlon {
namespace {

// The matrix as a picture file, drawn by the picture module through the matrix window's own
// drawing: the words' letters in their colour, the others in the window's grey, the heading and
// the legend.
TEST(CliElsPicture, DrawsTheMatrixIntoSvgAndPdfWithItsLettersAsText) {
    test::TempDir home;
    test::WriteMiniCorpus(home.Path(), {{1, 1, 1, "tczzzzszzzjzzzzzzzzz", "One"}});
    const std::vector<std::string> search = {"els",     "--keys", "tj",       "cs",
                                             "--range", "tanach", "--matrix", "1"};
    auto withPicture = [&](const std::filesystem::path& file) {
        std::vector<std::string> args = search;
        args.insert(args.end(), {"--picture", file.string()});
        return test::RunCli(args, home.Path());
    };

    const auto svgFile = home.Path() / "matrix.svg";
    const auto svg = withPicture(svgFile);
    ASSERT_EQ(svg.exitCode, 0) << svg.err;
    EXPECT_EQ(svg.err, "");
    // The rows are printed as ever; the matrix goes to the file instead of the terminal.
    EXPECT_EQ(svg.out, " 1:  1:  1:1\t3.61 (2 x 3)\t5\t10,5\n");
    const auto texts = test::SvgTexts(test::ReadFileBytes(svgFile));
    EXPECT_EQ(test::CountSvgTexts(texts, "ELS Search results, line length = 5", "#000000"), 1);
    int red = 0;
    for (const char* letter : {"א", "ב", "ד", "ח"}) {
        EXPECT_EQ(test::CountSvgTexts(texts, letter, "#ff0000"), 1) << letter;
        red += test::CountSvgTexts(texts, letter, "#ff0000");
    }
    // Beyond the marked letters only the legend's two words are red.
    EXPECT_EQ(red + 2, std::count_if(texts.begin(), texts.end(),
                                     [](const test::SvgText& t) { return t.fill == "#ff0000"; }));
    EXPECT_GE(test::CountSvgTexts(texts, "ז", "#606060"), 2);
    // The legend: each word's skip and place, and the matrix's size.
    EXPECT_EQ(test::CountSvgTexts(texts, ": skip 10, Genesis 1:1", "#000000"), 1);
    EXPECT_EQ(test::CountSvgTexts(texts, ": skip 5, Genesis 1:1", "#000000"), 1);
    for (const char* part : {"Row width 5,", "2 x 3 letters,", "proximity 3.61,"})
        EXPECT_EQ(test::CountSvgTexts(texts, part, "#000000"), 1) << part;

    const auto pdfFile = home.Path() / "matrix.PDF"; // the suffix in any case
    const auto pdf = withPicture(pdfFile);
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
    const auto text = test::RunProgram("/usr/bin/pdftotext", {pdfFile.string(), "-"});
    if (text.exitCode != 0)
        GTEST_SKIP() << "pdftotext is not installed: the PDF was not read back";
    EXPECT_NE(text.out.find("ELS Search results, line length = 5"), std::string::npos);
    for (const char* letter : {"א", "ב", "ד", "ח", "ז"})
        EXPECT_NE(text.out.find(letter), std::string::npos) << letter << "\n" << text.out;
}

TEST(CliElsPicture, RefusesWhatItCannotWriteBeforeOrAfterTheSearchAndLeavesNoFile) {
    test::TempDir home;
    test::WriteMiniCorpus(home.Path(), {{1, 1, 1, "tczzzzszzzjzzzzzzzzz", "One"}});
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"--picture", "m.svg"}, 1, "--picture goes with --matrix K"},
        {{"--matrix", "1", "--picture", "m.gif"}, 1, "PNG, SVG or PDF"},
        {{"--matrix", "1", "--picture", "m"}, 1, "PNG, SVG or PDF"},
        {{"--matrix", "1", "--picture", "no such folder/m.png"}, 3, "The picture was not written"},
        {{"--matrix", "1", "--picture", "."}, 1, "PNG, SVG or PDF"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"els", "--keys", "tj", "cs", "--range", "tanach"};
        for (std::string arg : c.args) {
            if (arg.find('m') == 0 || arg.find("no such") == 0)
                arg = (home.Path() / arg).string();
            args.push_back(arg);
        }
        const auto r = test::RunCli(args, home.Path());
        EXPECT_EQ(r.exitCode, c.exitCode) << args.back() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    for (const char* name : {"m.svg", "m.gif", "m", "no such folder"})
        EXPECT_FALSE(std::filesystem::exists(home.Path() / name)) << name;
}

} // namespace
} // namespace tavlon
