// --format of the commands that print result rows: the same rows as text, CSV, JSON or an HTML
// page, written by the writers the windows save with.

#include "support/cli_runner.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlon {
namespace {

// Each case adds --format to its command and needs its pieces in stdout in the given order.
TEST(FormatCli, EveryResultCommandWritesEachFormat) {
    test::TempDir home;
    test::WriteMiniCorpus(home.Path(), test::SampleVerses());
    // The word bet, resh, aleph, whose Absolute value is 203, written as escapes so the expected
    // strings can be built from it.
    const std::string bara = "\u05D1\u05E8\u05D0";
    struct Case {
        std::vector<std::string> command;
        std::string format;
        std::vector<std::string> expected; // pieces of the output, in order
    } const cases[] = {
        {{"els", "--keys", "crt", "--full", "--skips", "1:1", "--range", "tanach"},
         "csv",
         {"Location,Proximity,Line,Skips\r\n\" 1:  1:  1:1\",3.16 (1 x 3),1,1\r\n\" 1:  1:  "
          "1:7\","}},
        {{"els", "--keys", "crt", "--full", "--skips", "1:1", "--range", "tanach"},
         "html",
         {"<title>ELS Search Results</title>", "<p>Words: " + bara + " (skip 1)</p>",
          "<p>Range: All the Tanach</p>", "<td> 1:  1:  1:1</td>", "</table>\n<p>2 results</p>"}},
        {{"els", "--keys", "crt", "--full", "--skips", "1:1", "--range", "tanach"},
         "json",
         {"[\n {\"location\": \" 1:  1:  1:1\"", "\"skips\": \"1\""}},
        {{"gematria-search", "--keys", "crt"}, "text", {" 1:  1:  1:7\t" + bara + "\n"}},
        {{"gematria-search", "--keys", "crt"}, "csv", {"Location,Word\r\n", "1:7\"," + bara}},
        {{"gematria-search", "--keys", "crt"},
         "json",
         {"[\n{\"Location\": \" 1:  1:  1:7\", \"Word\": \"" + bara + "\"}\n]\n"}},
        {{"gematria-search", "--keys", "crt"},
         "html",
         {"<p>Value: 203 (" + bara + ")</p>", "<p>Method: Absolute</p>",
          "<td dir=\"rtl\" lang=\"he\">" + bara + "</td>"}},
        {{"concordance", "--en", "names"},
         "text",
         {" 2:  1:  1\tEnglish\t1\tNow these are the names\n"}},
        {{"concordance", "--en", "names"},
         "json",
         {"[\n{\"Location\": \" 2:  1:  1\", \"Text\": \"English\", \"Hits\": \"1\", "
          "\"Verse\": \"Now these are the names\"}\n]\n"}},
        {{"concordance", "--en", "names"},
         "html",
         {"<p>English words: names (within 200 characters)</p>", "<p>Results: 1</p>"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.command;
        args.insert(args.end(), {"--format", c.format});
        SCOPED_TRACE(c.command[0] + " --format " + c.format);
        const auto r = test::RunCli(args, home.Path());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Each piece is searched for after the end of the one before, which checks the order. A
        // missing piece leaves from where it was, so the pieces after it are still checked.
        std::size_t from = 0;
        for (const std::string& piece : c.expected) {
            const std::size_t at = r.out.find(piece, from);
            EXPECT_NE(at, std::string::npos) << piece << "\n---\n" << r.out;
            if (at != std::string::npos)
                from = at + piece.size();
        }
    }

    // A format the commands do not write, and two formats at once, are refused.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"gematria-search", "203", "--format", "xml"},
          std::vector<std::string>{"els", "--keys", "crt", "--json", "--format", "csv"}}) {
        const auto r = test::RunCli(args, home.Path());
        EXPECT_EQ(r.exitCode, 1) << args.back();
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(r.err.empty());
    }
}

} // namespace
} // namespace tavlon
