// Importing a text from the terminal and searching it: import, imports, source, languages and
// els --imported on a temporary program folder.

#include "import/code_page.h"

#include "support/cli_runner.h"
#include "support/mini_corpus.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

class ImportCli : public ::testing::Test {
protected:
    void SetUp() override { test::WriteMiniCorpus(home.Path(), test::SampleVerses()); }
    test::TempDir home;
    test::TempDir sources;
};

TEST_F(ImportCli, GreekTextImportedAndFoundByEls) {
    // Windows-1253, as a Greek text file of that system would be; capitals, accents and the
    // final sigma count as the plain letters.
    const auto greek = Utf8ToCodePage("Ἐν ἀρχῇ\r\nἦν ὁ Λόγος, καὶ ὁ λόγος ἦν", 161);
    ASSERT_FALSE(greek.has_value()); // polytonic letters are not in the code page
    const auto text = Utf8ToCodePage("Εν αρχή\r\nην ο Λόγος, και ο λόγος ην", 161);
    ASSERT_TRUE(text.has_value());
    const auto source = sources.Write("john.txt", *text);

    auto r = test::RunCli({"import", source.string(), "--language", "greek", "--title", "John 1"}, home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 3), "25 ");

    r = test::RunCli({"imports"}, home.Path());
    EXPECT_EQ(r.out, "0\tJohn 1\t25\tleft to right\n");

    // Typed as the user writes it: capital, accent and final sigma all fold.
    r = test::RunCli({"els", "--imported", "0", "--skips", "1:3", "--full", "ΛΌΓΟΣ"}, home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')).substr(0, 4), "2:4\t");
    EXPECT_NE(r.out.find("\n2:13\t"), std::string::npos) << r.out;

    r = test::RunCli({"source", "0", "2"}, home.Path());
    EXPECT_EQ(r.out, "ην ο Λόγος, και ο λόγος ην\n");

    const std::string report = (home.Path() / "data.rtf").string();
    r = test::RunCli({"els", "--imported", "0", "--skips", "1:1", "--full", "λογος", "--report", report},
            home.Path());
    EXPECT_NE(test::ReadFileBytes(report).find("Imported text title: John 1"), std::string::npos);

    r = test::RunCli({"imports", "remove", "0"}, home.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(test::RunCli({"imports"}, home.Path()).out, "");
}

TEST_F(ImportCli, EnglishWithFiltersAndRefusals) {
    const auto source = sources.Write("t.txt", "The Cat sat\nx\nOn the mat THE end\n");
    EXPECT_EQ(test::RunCli({"languages"}, home.Path()).out, "english\ngreek\nhebrew\n");

    auto r = test::RunCli({"import", source.string(), "--language", "english", "--title", "Cats",
                  "--min-letters", "2"},
                 home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 3), "23 ");
    // Line 2 is left out of the letters but still counts as a line.
    r = test::RunCli({"els", "--imported", "0", "--skips", "1:1", "--full", "the"}, home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("1:1\t", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\n3:3\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n3:9\t"), std::string::npos) << r.out;

    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"import", source.string(), "--language", "english", "--title", "T", "--first", "0"},
         "greater than 0"},
        {{"import", source.string(), "--language", "klingon", "--title", "T"}, "Unknown language"},
        {{"import", source.string(), "--language", "english"}, "Please enter a title."},
        {{"import", (sources / "missing").string(), "--language", "english", "--title", "T"},
         "Problem loading file. Please recheck name"},
        {{"els", "--imported", "5", "ab"}, "There is no imported text 5"},
        {{"els", "--imported", "0", "αβ"}, "is not a word of the imported text's letters"},
        {{"source", "0", "4"}, "There is no line 4"},
    };
    for (const Case& c : cases) {
        r = test::RunCli(c.args, home.Path());
        EXPECT_EQ(r.exitCode, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(test::RunCli({"imports"}, home.Path()).out, "0\tCats\t23\tleft to right\n");
}

} // namespace
} // namespace tavlon
