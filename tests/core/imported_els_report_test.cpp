// The report of an imported-text ELS search: the language's font as font 7, the words in it
// (in drawing order for a right-to-left language), the title escaped, then the result lines.

#include "els/imported_els_report.h"

#include "base/log_font.h"
#include "report/rtf_writer.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tavlon {
namespace {

using test::Bytes;

// Builds a search word from raw letter bytes, leaving every other SearchWord field at its default.
SearchWord Word(std::string letters) {
    SearchWord w;
    w.word = std::move(letters);
    return w;
}

// Charset 161 and pitch-and-family 0x22 are what the header's font 7 entry is expected to turn
// into \fcharset161 and \fswiss\fprq2 below.
LogFont GreekFont() {
    LogFont f;
    f.lfCharSet = 161;
    f.lfPitchAndFamily = 0x22;
    f.SetFaceName("Arial");
    return f;
}

TEST(ImportedElsReport, LeftToRightDocument) {
    const SearchWord words[] = {Word(Bytes({0xEB, 0xE1})), Word("ab")};
    ElsResultRow row;
    row.location = "12:7";
    row.proximity = "3.16 (1 x 3)";
    row.line = "1";
    row.skips = "4,5";
    const ElsResultRow rows[] = {row};

    std::ostringstream out;
    // The direction flag false makes this a left-to-right report, so the words appear in the order
    // given.
    ASSERT_TRUE(WriteImportedElsReport(out, GreekFont(), false, "Title {x}", words, {}, rows));
    const std::string rtf = out.str();

    const LogFont font = GreekFont();
    const std::string header = RtfHeader(&font);
    // rfind with start 0 can only match at the front, so this checks that the output begins with
    // exactly the header built from the same font.
    ASSERT_EQ(rtf.rfind(header, 0), 0u);
    EXPECT_NE(header.find("{\\f7\\fswiss\\fprq2\\fcharset161 Arial;}"), std::string::npos);
    // Each word's bytes are written as \'xx hex escapes, even plain ASCII such as "ab", and the
    // words are separated by commas. The braces in the title are escaped. Header and row cells are
    // padded with spaces to fixed widths, 18 characters for the location column.
    const std::string body =
        "\r\n\\par \\plain\\f6\\fs20 Imported text ELS search results for words: "
        "\\plain\\f7\\fs20 \\'eb\\'e1, \\'61\\'62"
        "\\plain\\f6\\fs20 \r\n\\par Imported text title: Title \\{x\\}"
        "\r\n\\par \\plain\\f6\\fs20 \r\n\\par "
        "\\plain\\f6\\fs20 \\b "
        "Location          Proximity             Line Length    Skip Lengths   "
        "\\plain\\f6\\fs20 \r\n\\par "
        "12:7              3.16 (1 x 3)          1              4,5            \r\n\\par "
        "\r\n}";
    EXPECT_EQ(rtf.substr(header.size()), body);
}

TEST(ImportedElsReport, RightToLeftWordsInReadingOrderMarkedSo) {
    const SearchWord words[] = {Word(Bytes({0xE0, 0xE1}))};
    std::ostringstream out;
    ASSERT_TRUE(WriteImportedElsReport(out, GreekFont(), true, "t", words, {}, {}));
    // A right-to-left report wraps each word's escapes in an \rtlch group tied to font 7.
    EXPECT_NE(out.str().find("\\plain\\f7\\fs20 {\\rtlch\\af7\\f7\\uc1 \\'e0\\'e1}"),
              std::string::npos)
        << out.str();
}

TEST(ImportedElsReport, TitleTypedInUtf8ReadsAsTyped) {
    std::ostringstream out;
    ASSERT_TRUE(WriteImportedElsReport(out, GreekFont(), false, "\u0399\u03c9 {1}", {}, {}, {}));
    EXPECT_NE(out.str().find("Imported text title: \\u921?\\u969? \\{1\\}\r\n"), std::string::npos)
        << out.str();
}

} // namespace
} // namespace tavlon
