// What every tavlon-cli command shares: the exit codes, --home before or after the command,
// --version, the help generated from the option tables, the corpus message, and files that
// cannot be opened or read after the start.

#include "support/cli_runner.h"
#include "support/mini_corpus.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class CliCommandLine : public ::testing::Test {
protected:
    void SetUp() override { test::WriteMiniCorpus(home.Path(), test::SampleVerses()); }
    test::TempDir home;
    test::TempDir empty;
};

TEST_F(CliCommandLine, ExitCodes) {
    // A report cannot be written where a folder stands.
    std::filesystem::create_directory(home / "folder.rtf");
    struct Case {
        std::vector<std::string> args;
        const test::TempDir* folder;
        int code;
    };
    const std::vector<Case> cases = {
        {{"locate", "9"}, &home, 0},
        {{"numeral", "26"}, &empty, 0}, // needs no corpus
        {{"locate", "nine"}, &home, 1},
        {{"gematria-search", "--method", "Cubed", "26"}, &home, 1},
        {{"locate", "9"}, &empty, 2},
        {{"gematria-search", "26"}, &empty, 2},
        {{"concordance", "--en", "earth", "--report", (home / "folder.rtf").string()}, &home, 3},
        {{"gematria-search", "9", "--report", (home / "folder.rtf").string()}, &home, 3},
    };
    for (const Case& c : cases) {
        const auto r = test::RunCli(c.args, c.folder->Path());
        EXPECT_EQ(r.exitCode, c.code) << ::testing::PrintToString(c.args) << "\n" << r.err;
    }
}

TEST_F(CliCommandLine, HomeMayStandBeforeTheCommand) {
    const std::string dir = home.Path().string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--home", dir, "locate", "9"},
          std::vector<std::string>{"--home=" + dir, "locate", "9"},
          std::vector<std::string>{"locate", "--home", dir, "9"},
          std::vector<std::string>{"locate", "9", "--home=" + dir}}) {
        const auto r = test::RunCli(args);
        EXPECT_EQ(r.exitCode, 0) << ::testing::PrintToString(args) << "\n" << r.err;
        EXPECT_EQ(r.out, " 1:  1:  2:1\n");
    }
    // The command line wins over the environment, wherever it stands.
    const auto r = test::RunProgram(TAVLON_CLI_PATH, {"--home", dir, "locate", "9"},
                                    {{"TAVLON_HOME", empty.Path().string()}});
    EXPECT_EQ(r.exitCode, 0) << r.err;

    // Given twice, or with nothing after it, it is a bad argument.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--home", dir, "locate", "9", "--home", dir},
          std::vector<std::string>{"--home", dir}, std::vector<std::string>{"--home"}}) {
        const auto bad = test::RunCli(args);
        EXPECT_EQ(bad.exitCode, 1) << ::testing::PrintToString(args);
        EXPECT_TRUE(Has(bad.err, "usage: tavlon-cli")) << bad.err;
    }
}

// "NAME MAJOR.MINOR[.PATCH...]\n": numbers joined by single dots.
bool IsVersionLine(const std::string& line, const std::string& name) {
    const std::string prefix = name + " ";
    if (line.size() < prefix.size() + 4 || line.compare(0, prefix.size(), prefix) != 0 ||
        line.back() != '\n')
        return false;
    const std::string version = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    int dots = 0;
    char previous = '.';
    for (const char c : version) {
        if (c == '.') {
            if (previous == '.')
                return false;
            ++dots;
        } else if (c < '0' || c > '9') {
            return false;
        }
        previous = c;
    }
    return dots >= 1 && previous != '.';
}

TEST_F(CliCommandLine, VersionAndHelp) {
    auto r = test::RunCli({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(IsVersionLine(r.out, "tavlon-cli")) << r.out;

    // The help lists every option of a command with its own line of help, from the same table
    // the command parses with, and the exit codes.
    r = test::RunCli({"help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* part :
         {"  concordance [options]\n", "      --en-distance N     ", "      --he-distance N     ",
          "  gematria-search [options] VALUE\n", "      --keys              a word VALUE",
          "  book [--width N] [--format FORMAT] BOOK", "3 the work failed", "      --home DIR"})
        EXPECT_TRUE(Has(r.out, part)) << part << " not in:\n" << r.out;

    r = test::RunCli({"help", "gematria-search"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.rfind("usage: tavlon-cli gematria-search [options] VALUE [--home DIR]\n", 0),
              0u)
        << r.out;
    // A bad argument prints the same usage.
    const auto bad = test::RunCli({"gematria-search", "--verses"}, home.Path());
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(Has(bad.err, r.out)) << bad.err;
}

TEST_F(CliCommandLine, CorpusFailureNamesTheFolderChecked) {
    const auto r = test::RunCli({"info"}, empty.Path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.rfind("Problem initializing.\nYou should run the setup program again.\n", 0),
              0u)
        << r.err;
    EXPECT_TRUE(Has(r.err, "The program folder checked: " +
                               std::filesystem::absolute(empty.Path()).string() + "\n"))
        << r.err;
    EXPECT_TRUE(r.out.empty());
}

TEST_F(CliCommandLine, GematriaSearchValueOutOfRange) {
    // A number outside the value field's range is refused as such, not searched as a "word"
    // of digits worth 0.
    for (const char* value : {"-5", "99999999999", "2147483648", "-2147483649"}) {
        const auto r = test::RunCli({"gematria-search", value}, home.Path());
        EXPECT_EQ(r.exitCode, 1) << value;
        EXPECT_TRUE(Has(r.err, std::string("The value ") + value +
                                   " is out of range: give a number from 1 to 2147483647."))
            << r.err;
        EXPECT_FALSE(Has(r.err, "the value is 0")) << r.err;
    }
    auto r = test::RunCli({"gematria-search", "0"}, home.Path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.err, "the value is 0")) << r.err;
    r = test::RunCli({"gematria-search", "2147483647"}, home.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(r.err, "No results.")) << r.err;
}

TEST_F(CliCommandLine, FilesThatCannotBeReadAfterTheStartFailTheWork) {
    test::TempDir sources;
    const auto source = sources.Write("t.txt", "The cat sat\n");
    auto r = test::RunCli({"import", source.string(), "--language", "english", "--title", "T"},
                          home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string baseName = r.out.substr(r.out.find(' ') + 1); // "letters baseName\n"
    baseName.pop_back();
    // A line index too large to read stays a regular file, so the library still lists the text.
    const auto lineIndex = home.Path() / "imports" / (baseName + ".idx");
    ASSERT_TRUE(std::filesystem::is_regular_file(lineIndex)) << lineIndex;
    std::filesystem::resize_file(lineIndex, std::uintmax_t(3) << 30); // sparse
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"source", "0", "1"},
          std::vector<std::string>{"els", "--imported", "0", "--full", "cat"}}) {
        r = test::RunCli(args, home.Path());
        EXPECT_EQ(r.exitCode, 3) << ::testing::PrintToString(args) << "\n" << r.err;
        EXPECT_TRUE(Has(r.err, lineIndex.string())) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }

    // A library that cannot be read is said to be so, not listed as empty.
    test::TempDir other;
    test::WriteMiniCorpus(other.Path(), test::SampleVerses());
    std::filesystem::create_directories(other.Path() / "imports" / "index.imp");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"imports"}, std::vector<std::string>{"source", "0", "1"}}) {
        r = test::RunCli(args, other.Path());
        EXPECT_EQ(r.exitCode, 3) << ::testing::PrintToString(args);
        EXPECT_TRUE(Has(r.err, "The library of imported texts could not be read")) << r.err;
    }
}

} // namespace
} // namespace tavlon
