// tavlon-cli significance: a run split into parts and merged gives the whole run's answer,
// and what it refuses.

#include "support/cli_runner.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>

namespace tavlon {
namespace {

// Twenty verses of random words over ten letters, so that two short words have many
// occurrences and the controls' bests vary.
std::vector<test::MiniVerse> RandomVerses() {
    const std::string keys = "tcdsvuzjyh";
    std::mt19937 random(4);
    std::vector<test::MiniVerse> verses;
    for (int v = 1; v <= 20; ++v) {
        std::string text;
        for (int i = 0; i < 60; ++i) {
            if (i > 0 && i % (3 + v % 3) == 0)
                text += ' ';
            text += keys[random() % keys.size()];
        }
        verses.push_back({1, 1 + (v - 1) / 10, 1 + (v - 1) % 10, text, "x"});
    }
    return verses;
}

class CliSignificance : public ::testing::Test {
protected:
    void SetUp() override { test::WriteMiniCorpus(home_.Path(), RandomVerses()); }
    test::ProgramResult Run(std::vector<std::string> extra) {
        std::vector<std::string> args = {"significance", "--keys", "--range", "tanach",
                                         "--controls",   "9",      "--seed",  "5"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"tcd", "vuz"});
        return test::RunCli(args, home_.Path());
    }
    test::TempDir home_;
};

TEST_F(CliSignificance, MergedPartsGiveTheWholeRun) {
    for (const char* kind : {"letters", "words", "verses"}) {
        SCOPED_TRACE(kind);
        const auto whole = Run({"--kind", kind, "--json"});
        ASSERT_EQ(whole.exitCode, 0) << whole.err;
        EXPECT_NE(whole.out.find("\"controls\":9,\"first\":0,"), std::string::npos) << whole.out;
        std::vector<std::string> merge = {"significance", "merge"};
        for (const char* part : {"2/3", "1/3", "3/3"}) {
            const auto r = Run({"--kind", kind, "--json", "--part", part});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            merge.push_back(home_.Write(std::string("part") + part[0] + kind, r.out).string());
        }
        auto json = merge;
        json.push_back("--json");
        const auto merged = test::RunCli(json, home_.Path());
        ASSERT_EQ(merged.exitCode, 0) << merged.err;
        EXPECT_EQ(merged.out, whole.out);
        EXPECT_EQ(test::RunCli(merge, home_.Path()).out, Run({"--kind", kind}).out);

        // A part left out, or given twice, is no whole run.
        auto missing = merge;
        missing.pop_back();
        EXPECT_EQ(test::RunCli(missing, home_.Path()).exitCode, 3);
        missing.push_back(merge[2]);
        EXPECT_EQ(test::RunCli(missing, home_.Path()).exitCode, 3);
    }
}

TEST_F(CliSignificance, RefusesBadOptionsAndFiles) {
    struct Case {
        std::vector<std::string> extra;
        int exitCode;
    };
    const Case cases[] = {
        {{"--part", "1/2"}, 1}, // a part is only of use as JSON for merge
        {{"--part", "3/2", "--json"}, 1},
        {{"--kind", "lines"}, 1},
        {{"--controls", "0"}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.extra).exitCode, c.exitCode) << c.extra.front() << " " << c.extra[1];
    const auto notJson = home_.Write("bad.json", "{\"kind\":\"letters\",\"seed\":");
    EXPECT_EQ(test::RunCli({"significance", "merge", notJson.string()}, home_.Path()).exitCode, 3);
    EXPECT_EQ(test::RunCli({"significance", "merge", (home_ / "none.json").string()}, home_.Path())
                  .exitCode,
              3);
}

} // namespace
} // namespace tavlon
