// The result rows as the command line writes them: the result list's columns, JSON, CSV and
// an HTML page.

#include "els/row_writer.h"

#include "els/result_row.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tavlon {
namespace {

// Every result gets topLeft 1234, so the JSON output shows that value in each object.
ElsResult Result(std::vector<Occurrence> occurrences, int width, int height, int rowWidth,
                 std::string location) {
    ElsResult r;
    r.occurrences = std::move(occurrences);
    r.width = width;
    r.height = height;
    r.topLeft = 1234;
    r.rowWidth = rowWidth;
    r.location = std::move(location);
    return r;
}

// The occurrence fields run start, skip, reversed, length, and then a fifth value that the JSON
// never prints. The third location holds quotes and a backslash to exercise each format's
// escaping.
const std::vector<ElsResult> kResults = {
    Result({{10, 7, 0, 4, 255}}, 1, 4, 7, " 1:  1:  1:11"),
    Result({{10, 7, 1, 4, 255}, {3, 20000, 0, 5, 9}}, 12, 100, 19999, "39: 36: 23:5"),
    Result({{0, 1, 0, 2, 0}}, 3, 2, 1, "a \"quoted\\\" place"),
};

// Each row is expected as the result list's location, proximity, line and skips, tab-separated,
// exactly as FormatElsResultRow gives them.
TEST(ElsRowWriter, RowsAreTheResultListsColumns) {
    std::ostringstream out;
    ElsRowWriter writer(out, ElsRowWriter::Format::kRows);
    std::string expected;
    // Enough rows to pass through the buffer several times.
    for (int i = 0; i < 3000; ++i) {
        const ElsResult& r = kResults[i % kResults.size()];
        writer.Write(r);
        const ElsResultRow row = FormatElsResultRow(r, i);
        expected += row.location + "\t" + row.proximity + "\t" + row.line + "\t" + row.skips + "\n";
    }
    // Output is buffered, so the stream holds every row only after Finish.
    writer.Finish();
    EXPECT_EQ(writer.Rows(), 3000u);
    EXPECT_EQ(out.str(), expected);
}

TEST(ElsRowWriter, JsonIsOneArray) {
    std::ostringstream out;
    {
        ElsRowWriter writer(out, ElsRowWriter::Format::kJson);
        writer.Write(kResults[1]);
        writer.Write(kResults[2]);
        writer.Finish();
    }
    // Objects are indented by one space and separated by ",\n". Reversed 1 turns the first skip
    // into -7 in "skips", and the quote and backslash of the location are each escaped with a
    // backslash.
    EXPECT_EQ(out.str(),
              "[\n {\"location\": \"39: 36: 23:5\", \"proximity\": \"100.72 (12 x 100)\", "
              "\"line\": 19999, \"skips\": \"-7,20000\", \"width\": 12, \"height\": 100, "
              "\"topLeft\": 1234, \"occurrences\": [{\"start\": 10, \"skip\": 7, \"reversed\": 1, "
              "\"length\": 4}, {\"start\": 3, \"skip\": 20000, \"reversed\": 0, \"length\": 5}]},\n"
              " {\"location\": \"a \\\"quoted\\\\\\\" place\", \"proximity\": \"3.61 (3 x 2)\", "
              "\"line\": 1, \"skips\": \"1\", \"width\": 3, \"height\": 2, \"topLeft\": 1234, "
              "\"occurrences\": [{\"start\": 0, \"skip\": 1, \"reversed\": 0, \"length\": 2}]}\n"
              "]\n");

    // A writer with no rows still writes an empty array when it finishes.
    std::ostringstream none;
    ElsRowWriter empty(none, ElsRowWriter::Format::kJson);
    empty.Finish();
    EXPECT_EQ(none.str(), "[]\n");
}

TEST(ElsRowWriter, CsvAndHtmlHoldTheListsColumns) {
    std::ostringstream csv;
    {
        ElsRowWriter writer(csv, ElsRowWriter::Format::kCsv);
        writer.Write(kResults[1]);
        writer.Write(kResults[2]);
        writer.Finish();
        EXPECT_EQ(writer.Rows(), 2u);
    }
    // CSV lines end in CRLF after a header row. A field holding a comma or a quote is quoted with
    // its quotes doubled, while a backslash is written as it is.
    EXPECT_EQ(csv.str(), "Location,Proximity,Line,Skips\r\n"
                         "39: 36: 23:5,100.72 (12 x 100),19999,\"-7,20000\"\r\n"
                         "\"a \"\"quoted\\\"\" place\",3.61 (3 x 2),1,1\r\n");

    std::ostringstream html;
    ResultTable head;
    head.title = "ELS Search Results";
    // Each about line appears in the page as its own paragraph, with the UTF-8 Hebrew kept as
    // typed.
    head.about = {"Words: תורה (skips 1 to 20,000)"};
    {
        ElsRowWriter writer(html, ElsRowWriter::Format::kHtml, head);
        writer.Write(kResults[0]);
        writer.Finish();
    }
    const std::string page = html.str();
    EXPECT_NE(page.find("<p>Words: תורה (skips 1 to 20,000)</p>"), std::string::npos);
    EXPECT_NE(page.find("<tr><td> 1:  1:  1:11</td><td>4.12 (1 x 4)</td><td>7</td><td>7</td></tr>"),
              std::string::npos)
        << page;
    // The table is closed and followed by a count of the rows written, here "1 result".
    EXPECT_NE(page.find("</table>\n<p>1 result</p>"), std::string::npos);
}

} // namespace
} // namespace tavlon
