// Concordance result rows (location and text, sorting) and the text-search report.

#include "text_search/concordance_row.h"
#include "text_search/text_search_report.h"

#include "corpus/text_index.h"
#include "report/rtf_writer.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tavlon {
namespace {

// Letter numbers map to the verse that holds them. Letters 14 and 15 fall on either side of the
// boundary between the first two English verses, and letter 31, one past the last Hebrew letter
// the index places, gets an empty location.
TEST(ConcordanceRow, LocationIsTheVerseOfTheFoundLetter) {
    test::TempDir dir;
    test::WriteMiniCorpus(dir.Path(), test::SampleVerses());
    VerseIndex english, hebrew;
    ASSERT_TRUE(english.Open(dir / "Bible.idx"));
    ASSERT_TRUE(hebrew.Open(dir / "Tanach.idx"));
    struct Case {
        VerseIndex* index;
        TextLanguage language;
        std::uint32_t letterNumber;
        const char* location;
        const char* text;
    } cases[] = {
        {&english, kEnglishText, 1, " 1:  1:  1", "English"},
        {&english, kEnglishText, 14, " 1:  1:  1", "English"}, // the verse's last letter
        {&english, kEnglishText, 15, " 1:  1:  2", "English"},
        {&hebrew, kHebrewText, 30, " 2:  1:  1", "Hebrew"},
        {&hebrew, kHebrewText, 31, "", "Hebrew"}, // past the text: no place
    };
    // Text() names the language, and the letter number passes through unchanged.
    for (const Case& c : cases) {
        const ConcordanceRow row = FormatConcordanceRow(*c.index, c.language, c.letterNumber);
        EXPECT_EQ(row.location, c.location) << c.letterNumber;
        EXPECT_EQ(row.Text(), c.text);
        EXPECT_EQ(row.letterNumber, c.letterNumber);
    }
}

// Each location pads its numbers with leading blanks to a fixed width, so plain string order is
// numeric order. In " 2:  9: 12" against " 2: 10:  1", the blank before the 9 sorts below the 1 of
// 10.
TEST(ConcordanceRow, SortingByLocationOrByText) {
    const std::vector<ConcordanceRow> arrived = {
        {"12:  3:  4", 100, kHebrewText},
        {" 2: 10:  1", 200, kEnglishText},
        {" 2:  9: 12", 300, kHebrewText},
        {" 1:  1:  1", 400, kEnglishText},
    };
    auto letters = [](const std::vector<ConcordanceRow>& rows) {
        std::vector<std::uint32_t> out;
        for (const ConcordanceRow& row : rows)
            out.push_back(row.letterNumber);
        return out;
    };
    std::vector<ConcordanceRow> rows = arrived;
    SortConcordanceRows(rows, 0); // the blanks before the numbers give book, chapter, verse order
    EXPECT_EQ(letters(rows), (std::vector<std::uint32_t>{400, 300, 200, 100}));
    rows = arrived;
    SortConcordanceRows(rows, 1); // English rows first
    // Within one language the rows keep their arrival order: row 200 stays before row 400 although
    // its location is later.
    EXPECT_EQ(letters(rows), (std::vector<std::uint32_t>{200, 400, 100, 300}));
}

// Returns the whole RTF the writer produces and marks the test failed if the writer returns false.
// The about lines come after the rows in this signature but before them in the writer's call.
std::string Report(const std::vector<std::string>& hebrew, const std::vector<std::string>& english,
                   const std::vector<ConcordanceRow>& rows,
                   const std::vector<std::string>& about = {}) {
    std::ostringstream out(std::ios::binary);
    EXPECT_TRUE(WriteTextSearchReport(out, hebrew, english, about, rows));
    return out.str();
}

// Hebrew terms arrive as code-page bytes. Each letter is written as its decimal Unicode escape
// followed by the original byte as a hex escape, inside a right-to-left group. English braces and
// backslashes are escaped, and the about line comes before the table.
TEST(ConcordanceReport, BothListsAndTheRows) {
    const std::string report =
        Report({"\xE0\xE1", "\xF9\xEC\xE5\xED"}, {"God", "a{b}\\"},
               {{" 1:  1:  1", 1, kEnglishText}, {"12:123:145", 9, kHebrewText}}, {"Results: 2"});
    // The header row and every result row pad the location to 18 characters and the language name
    // to 15, so " 1:  1:  1" gets eight trailing blanks and "English" gets eight.
    const std::string body = "\r\n\\par \\plain\\f6\\fs20 Text search results."
                             "\r\n\\par Hebrew words: \\plain\\f4\\fs20 "
                             "{\\rtlch\\af4\\f4\\lang1037\\uc1 \\u1488\\'e0\\u1489\\'e1}, "
                             "{\\rtlch\\af4\\f4\\lang1037\\uc1 "
                             "\\u1513\\'f9\\u1500\\'ec\\u1493\\'e5\\u1501\\'ed}"
                             "\\plain\\f6\\fs20 "
                             "\r\n\\par English words: God, a\\{b\\}\\\\"
                             "\r\n\\par \r\n\\par \\plain\\f6\\fs20 Results: 2\r\n\\par \r\n\\par "
                             "\\b Location          Language       \\plain\\f6\\fs20 "
                             "\r\n\\par  1:  1:  1        English        "
                             "\r\n\\par 12:123:145        Hebrew         "
                             "\r\n\\par \r\n}";
    EXPECT_EQ(report, RtfHeader() + body);
}

TEST(ConcordanceReport, AListWithoutEntriesGetsNoLine) {
    // A list with no terms leaves out its whole line, not just its entries.
    const std::string hebrewOnly = Report({"\xE0"}, {}, {});
    EXPECT_NE(hebrewOnly.find("Hebrew words: "), std::string::npos);
    EXPECT_EQ(hebrewOnly.find("English words: "), std::string::npos);
    // English terms are typed in UTF-8: a letter beyond ASCII is a Unicode escape, not its
    // bytes read in the Western code page.
    EXPECT_NE(
        Report({}, {"caf\u00e9", "na\u00efve"}, {}).find("English words: caf\\u233?, na\\u239?ve"),
        std::string::npos);
    const std::string englishOnly = Report({}, {"God"}, {});
    EXPECT_EQ(englishOnly.find("Hebrew words: "), std::string::npos);
    // The English line ends straight after its last term.
    EXPECT_NE(englishOnly.find("English words: God\r\n\\par "), std::string::npos);
    // A location longer than its column pushes the text's name to the right.
    EXPECT_EQ(FormatTextSearchReportLine("12345678901234567890", "Hebrew"),
              "12345678901234567890Hebrew         ");
}

} // namespace
} // namespace tavlon
