// --format json of the commands that print one answer: one JSON document on one line, with the
// fields the README lists, Hebrew in reading order; and a format they do not know refused.

#include "support/cli_runner.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlon {
namespace {

class JsonCli : public ::testing::Test {
protected:
    void SetUp() override { test::WriteMiniCorpus(home.Path(), test::SampleVerses()); }
    test::TempDir home;
};

TEST_F(JsonCli, EveryCommandThatAnswersPrintsOneDocument) {
    struct Case {
        std::vector<std::string> args;
        std::string document;
    };
    const std::vector<Case> cases = {
        {{"locate", "9"}, R"({"offset": 9, "location": " 1:  1:  2:1"})"},
        {{"verse", "genesis", "1", "2"},
         R"({"book": "Genesis", "chapter": 1, "verse": 2, "hebrew": "הארץ היתה", )"
         R"("english": "And the earth was"})"},
        {{"book", "1", "1"},
         R"({"book": "Genesis", "chapter": 1, "verses": [{"verse": 1, "hebrew": "בראשית ברא", )"
         R"("english": "In the beginning"}, {"verse": 2, "hebrew": "הארץ היתה", "english": )"
         R"("And the earth was"}]})"},
        {{"numeral", "15"}, R"({"number": 15, "numeral": "טו"})"},
        {{"calendar", "2000", "1", "1"},
         R"({"year": 5760, "month": 4, "day": 23, "date": "כג טבת התשס", "weekday": "שבת"})"},
        {{"languages"}, R"({"languages": ["english", "greek", "hebrew"]})"},
        {{"imports"}, R"({"texts": []})"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--format");
        args.push_back("json");
        const auto r = test::RunCli(args, home.Path());
        EXPECT_EQ(r.exitCode, 0) << c.args[0] << ": " << r.err;
        EXPECT_EQ(r.out, c.document + "\n") << c.args[0];
    }
}

TEST_F(JsonCli, FieldsOfTheLongerDocuments) {
    // gematria: the word and its value by each method, in the window's order.
    auto r = test::RunCli({"gematria", "--format", "json", "יהוה"}, home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind(R"({"word": "יהוה", "values": [{"method": ")", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(R"("value": 26})"), std::string::npos) << r.out;
    // info: the texts, the verse and book counts, the ranges.
    r = test::RunCli({"info", "--format", "json"}, home.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* field :
         {R"({"texts": [{"text": "Hebrew", "file": "Tanach.dat", "size": )", R"("unit": "letters")",
          R"("records": 3})", R"("books": 39, "ranges": [{"name": ")"})
        EXPECT_NE(r.out.find(field), std::string::npos) << field << " not in " << r.out;
    // year-verse past the last verse of the text has no location.
    r = test::RunCli({"year-verse", "--format", "json", "2000", "1", "1"}, home.Path());
    EXPECT_EQ(r.out, R"({"year": 5760, "location": null})"
                     "\n");
}

TEST_F(JsonCli, AnUnknownFormatIsABadArgument) {
    for (const char* command : {"locate", "numeral", "info"}) {
        const auto r = test::RunCli({command, "--format", "xml", "1"}, home.Path());
        EXPECT_EQ(r.exitCode, 1) << command;
        EXPECT_NE(r.err.find("Unknown format 'xml': use text or json."), std::string::npos)
            << r.err;
    }
}

} // namespace
} // namespace tavlon
