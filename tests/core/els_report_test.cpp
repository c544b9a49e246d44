#include "els/els_report.h"

#include "els/search_about.h"
#include "report/report_about.h"
#include "report/rtf_writer.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tavlon {
namespace {

using test::Bytes;

SearchWord Word(std::string letters) {
    SearchWord w;
    w.word = std::move(letters);
    return w;
}

ElsResult Result(std::vector<std::uint32_t> skips, int width, int height, int rowWidth,
                 std::string location) {
    ElsResult r;
    for (std::uint32_t skip : skips) {
        Occurrence o;
        o.skip = skip;
        o.length = 3;
        r.occurrences.push_back(o);
    }
    r.width = width;
    r.height = height;
    r.rowWidth = rowWidth;
    r.location = std::move(location);
    return r;
}

TEST(ElsReport, WholeDocument) {
    // Words in reading order: aleph bet, and shin lamed vav final mem.
    const SearchWord words[] = {Word(Bytes({0xE0, 0xE1})), Word(Bytes({0xF9, 0xEC, 0xE5, 0xED}))};
    // The list sorted by proximity: the second result to arrive is shown first.
    std::vector<ElsResultRow> rows = {
        FormatElsResultRow(Result({5, 12}, 3, 4, 7, " 1:  1:  1:0"), 0),
        FormatElsResultRow(Result({100, 3}, 2, 2, 12, " 2: 10:  3:4"), 1),
    };
    SortElsResultRows(rows, 1);

    std::ostringstream out;
    const std::vector<std::string> about = {"Range: All the Torah", "Results: 2"};
    ASSERT_TRUE(WriteElsReport(out, words, about, rows));

    // The words in reading order, each a right-to-left run of Unicode letters with their
    // Windows-1255 bytes; then the lines about the search.
    const std::string body =
        "\r\n\\par \\plain\\f6\\fs20 ELS search results for words: "
        "\\plain\\f4\\fs20 "
        "{\\rtlch\\af4\\f4\\lang1037\\uc1 \\u1488\\'e0\\u1489\\'e1}, "
        "{\\rtlch\\af4\\f4\\lang1037\\uc1 \\u1513\\'f9\\u1500\\'ec\\u1493\\'e5\\u1501\\'ed}"
        "\r\n\\par \\plain\\f6\\fs20 Range: All the Torah\r\n\\par Results: 2\r\n\\par \r\n\\par "
        "\\plain\\f6\\fs20 \\b "
        "Location          Proximity             Line Length    Skip Lengths   "
        "\\plain\\f6\\fs20 \r\n\\par "
        " 2: 10:  3:4      2.83 (2 x 2)          12             100,3          \r\n\\par "
        " 1:  1:  1:0      5.00 (3 x 4)          7              5,12           \r\n\\par "
        "\r\n}";
    EXPECT_EQ(out.str(), RtfHeader() + body);
}

TEST(ElsReport, LinePadding) {
    struct Case {
        ElsResultRow row;
        std::string line;
    };
    const Case cases[] = {
        {{"1:2", "1.41 (1 x 1)", "9", "9,9", {}},
         "1:2               1.41 (1 x 1)          9              9,9            "},
        // A text that fills or overflows its column pushes the following ones right.
        {{"123456789012345678", "x", "y", "z", {}},
         "123456789012345678x                     y              z              "},
        {{"12:1234567:1234567:1234", "1234567890123456789012345", "1234567890123456", "-1,-2", {}},
         "12:1234567:1234567:12341234567890123456789012345"
         "1234567890123456-1,-2          "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatElsReportLine(c.row), c.line);
}

TEST(ElsReport, RowTextIsEscapedAfterPadding) {
    // A location from an imported text can hold any byte; the columns stay where they are
    // on screen, so padding counts the characters, not their escapes.
    ElsResultRow row;
    row.location = "a{b}\\" + Bytes({0xE9});
    row.proximity = "1.41 (1 x 1)";
    row.line = "9";
    row.skips = "9";
    std::ostringstream out;
    ASSERT_TRUE(WriteElsReport(out, {}, {}, std::vector<ElsResultRow>{row}));
    const std::string expected = "a\\{b\\}\\\\\\'e9" + std::string(12, ' ') + "1.41 (1 x 1)" +
                                 std::string(10, ' ') + "9" + std::string(14, ' ') + "9" +
                                 std::string(14, ' ') + "\r\n\\par \r\n}";
    const std::string doc = out.str();
    ASSERT_GE(doc.size(), expected.size());
    EXPECT_EQ(doc.substr(doc.size() - expected.size()), expected);
}

TEST(ElsReport, FailedStreamIsReported) {
    std::ostringstream out;
    out.setstate(std::ios::failbit);
    EXPECT_FALSE(WriteElsReport(out, {}, {}, {}));
}

// What a report says of its search: the words as read with their skips, the range, the
// options, then the count, the date and the program.
TEST(ElsReport, TheLinesAboutTheSearch) {
    SearchWord torah = Word("\xFA\xE5\xF8\xE4");
    torah.firstSkip = 1;
    torah.lastSkip = 20000;
    SearchWord moses = Word("\xEE\xF9\xE4");
    moses.firstSkip = moses.lastSkip = 50;
    SearchOptions options;
    options.minSkipOnly = 1;
    options.cyclic = 1;
    options.maxWidth = 120;
    options.maxHeight = 80;
    const std::vector<SearchWord> words = {torah, moses};
    EXPECT_EQ(ElsSearchAbout({"תורה", "משה"}, words, "All the Torah", options),
              (std::vector<std::string>{
                  "Words: תורה (skips 1 to 20,000), משה (skip 50)", "Range: All the Torah",
                  "Options: minimum skip only, forwards and backwards, cyclic, matrices up to "
                  "120 letters wide and 80 rows high"}));
    options.minSkipOnly = 0;
    options.negativeSkips = 0;
    options.cyclic = 0;
    EXPECT_NE(ElsSearchAbout({}, words, "Genesis", options)[2].find("every skip, forwards only,"),
              std::string::npos);

    const ReportStamp stamp = MakeReportStamp(0);
    EXPECT_EQ(stamp.program.rfind("Tavlon ", 0), 0u);
    EXPECT_EQ(stamp.date.size(), 16u); // "1970-01-01 00:00" in the local zone
    EXPECT_EQ(StampLines(stamp, 89279),
              (std::vector<std::string>{"Results: 89,279", "Date: " + stamp.date,
                                        "Program: " + stamp.program}));
}

} // namespace
} // namespace tavlon
