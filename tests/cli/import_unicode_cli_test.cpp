// Importing UTF-8 texts from the terminal: read as their code-page form would be, said how, and
// refused with the reason when they hold no letter of the language.

#include "support/cli_runner.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

class ImportUnicodeCli : public ::testing::Test {
protected:
    void SetUp() override { test::WriteMiniCorpus(home.Path(), test::SampleVerses()); }
    test::TempDir home;
    test::TempDir sources;
};

TEST_F(ImportUnicodeCli, PolytonicGreekInUtf8ImportsAsItsCodePageForm) {
    const auto source =
        sources.Write("john.txt", "Ἐν ἀρχῇ ἦν ὁ λόγος,\r\nκαὶ ὁ λόγος ἦν πρὸς τὸν θεόν\r\n");
    auto r = test::RunCli({"import", source.string(), "--language", "greek", "--title", "John"},
                          home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "Read as UTF-8.\n");
    EXPECT_EQ(r.out.substr(0, 3), "36 ");
    // The copy holds the code page's form: breathings and accents it lacks are gone, the
    // monotonic accents it has stay.
    r = test::RunCli({"source", "0", "2"}, home.Path());
    EXPECT_EQ(r.out, "και ο λόγος ην προς τον θεόν\n");
    r = test::RunCli({"els", "--imported", "0", "--skips", "1:1", "--full", "λογος"}, home.Path());
    EXPECT_EQ(r.out.substr(0, 5), "1:10\t") << r.out;
}

TEST_F(ImportUnicodeCli, ATextOfAnotherScriptIsRefusedAndNothingIsKept) {
    const auto source = sources.Write("john.txt", "Ἐν ἀρχῇ ἦν ὁ λόγος\n");
    const auto r = test::RunCli(
        {"import", source.string(), "--language", "hebrew", "--title", "John"}, home.Path());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.err, "Read as UTF-8. 14 characters that Windows-1255 lacks were left out: Ἐ, ν, "
                     "ἀ, ρ, χ, ῇ, ἦ, ὁ...\n"
                     "No letters of the language hebrew were found: the file looks like UTF-8 "
                     "Greek.\n");
    EXPECT_EQ(test::RunCli({"imports"}, home.Path()).out, "");
}

} // namespace
} // namespace tavlon
