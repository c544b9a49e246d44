// Result rows as text for other programs: tab-separated for the clipboard, CSV for files, with
// Hebrew, English and text that tries to break the row or the column.

#include "report/table_text.h"

#include "base/json_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tavlon {
namespace {

// A tab-separated row ends in "\n", and each tab, CR or LF inside a cell becomes one space, so
// "d\r\ne" gives "d  e". A CSV row ends in "\r\n" and quotes a cell holding a comma, quote, tab,
// line break or edge space, doubling inner quotes. Hebrew and plain cells go bare.
TEST(TableText, RowsKeepTheirCellsWhateverTheCellsHold) {
    struct Case {
        const char* name;
        std::vector<std::string> cells;
        const char* tsv;
        const char* csv;
    };
    const Case cases[] = {
        {"ELS row",
         {" 1:  1: 25:43", "33.24 (9 x 32)", "97", "-1,1"},
         " 1:  1: 25:43\t33.24 (9 x 32)\t97\t-1,1\n",
         "\" 1:  1: 25:43\",33.24 (9 x 32),97,\"-1,1\"\r\n"},
        {"Hebrew in reading order",
         {"Genesis 1:1", "בראשית"},
         "Genesis 1:1\tבראשית\n",
         "Genesis 1:1,בראשית\r\n"},
        {"quotes", {"say \"shalom\"", "x"}, "say \"shalom\"\tx\n", "\"say \"\"shalom\"\"\",x\r\n"},
        {"a cell that tries to add a row or a column",
         {"a\tb\nc", "d\r\ne"},
         "a b c\td  e\n",
         "\"a\tb\nc\",\"d\r\ne\"\r\n"},
        {"empty cells", {"", ""}, "\t\n", ",\r\n"},
        {"leading and trailing spaces", {" x", "y "}, " x\ty \n", "\" x\",\"y \"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TabSeparatedRow(c.cells), c.tsv);
        EXPECT_EQ(CsvRow(c.cells), c.csv);
    }
}

// Title, about lines, headings and cells all pass through the same escaping of <, >, &, ' and ".
// Only the cell written in Hebrew gets the right-to-left and language attributes.
TEST(TableText, AnHtmlPageEscapesWhatItShowsAndMarksHebrewRightToLeft) {
    ResultTable table;
    table.title = "Gematria <26>";
    table.about = {"Value 26 & words"};
    table.columns = {"Location", "Word"};
    table.rows = {{" 1:  1:  1:1", "יהוה"}, {"<script>alert('x')</script>", "\"quoted\""}};
    std::ostringstream out;
    ASSERT_TRUE(WriteHtmlTable(out, table));
    const std::string html = out.str();
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<h1>Gematria &lt;26&gt;</h1>"), std::string::npos);
    EXPECT_NE(html.find("<p>Value 26 &amp; words</p>"), std::string::npos);
    EXPECT_NE(html.find("<tr><th>Location</th><th>Word</th></tr>"), std::string::npos);
    EXPECT_NE(html.find("<td dir=\"rtl\" lang=\"he\">יהוה</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;</td>"),
              std::string::npos);
    EXPECT_NE(html.find("<td>&quot;quoted&quot;</td>"), std::string::npos);
    // No raw script tag may survive anywhere on the page, so the escaped cell is its only trace.
    EXPECT_EQ(html.find("<script>"), std::string::npos);
}

// The streaming writer gives each format whole: the terminal's rows, a CSV table with its
// heading, one JSON array keyed by the columns, an HTML page with the count at its end.
TEST(TableText, EachFormatWritesTheWholeTableRowByRow) {
    // The head supplies the title, about lines and column names, but each format uses only part of
    // it. Text writes rows alone, CSV writes the column names as its first row, and JSON uses them
    // as keys.
    ResultTable head;
    head.title = "Text Search Results";
    head.about = {"Hebrew words: משה"};
    head.columns = {"Location", "Text"};
    // The second row carries a quote, a backslash, a control byte and a line break, each of which
    // a format must escape or replace.
    const std::vector<std::vector<std::string>> rows = {{" 1:  1:  1", "Hebrew"},
                                                        {"a\"b\\c\u0001", "line\nbreak"}};
    struct Case {
        TableFormat format;
        std::string whole;
    } const cases[] = {
        {TableFormat::kText, " 1:  1:  1\tHebrew\na\"b\\c\u0001\tline break\n"},
        {TableFormat::kCsv, "Location,Text\r\n\" 1:  1:  1\",Hebrew\r\n\"a\"\"b\\c\u0001\","
                            "\"line\nbreak\"\r\n"},
        {TableFormat::kJson,
         "[\n{\"Location\": \" 1:  1:  1\", \"Text\": \"Hebrew\"},\n"
         "{\"Location\": \"a\\\"b\\\\c\\u0001\", \"Text\": \"line\\nbreak\"}\n]\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        TableWriter writer(out, c.format, head);
        for (const auto& row : rows)
            writer.Row(row);
        // The footer lines given to Finish show in none of these three outputs; only the HTML page
        // below prints them.
        EXPECT_TRUE(writer.Finish({"2 results"}));
        EXPECT_EQ(out.str(), c.whole);
    }
    // An empty JSON table is still one array.
    std::ostringstream empty;
    // With no rows, Finish alone still writes both brackets on one line.
    TableWriter none(empty, TableFormat::kJson, head);
    none.Finish();
    EXPECT_EQ(empty.str(), "[]\n");

    std::ostringstream page;
    TableWriter html(page, TableFormat::kHtml, head);
    html.Row(rows[0]);
    html.Finish({"1 result"});
    // The about lines come before the table and the footer after it, just before the body closes.
    EXPECT_NE(page.str().find("<p>Hebrew words: משה</p>\n<table>"), std::string::npos);
    EXPECT_NE(page.str().find("</table>\n<p>1 result</p>\n</body>"), std::string::npos);

    for (const char* name : {"text", "csv", "json", "html"})
        EXPECT_TRUE(TableFormatNamed(name)) << name;
    // Names match only exactly and in lower case, so "JSON" and the empty name are refused like
    // unknown formats.
    for (const char* name : {"", "JSON", "rtf", "xml"})
        EXPECT_FALSE(TableFormatNamed(name)) << name;
}

} // namespace
} // namespace tavlon
