#include "gematria/gematria_report.h"

#include "report/rtf_writer.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tavlon {
namespace {

using test::Bytes;

TEST(GematriaReport, WholeDocument) {
    // The field holds yud-he-vav-he as drawn (he first); two word finds as the list shows
    // them, the second with a final mem drawn first.
    const std::string field = Bytes({0xE4, 0xE5, 0xE4, 0xE9});
    const GematriaRow rows[] = {
        {" 1:  2:  4:40", Bytes({0xE4, 0xE5, 0xE4, 0xE9})},
        {"39: 36: 23", Bytes({0xED, 0xE9, 0x20})},
    };
    std::ostringstream out;
    const std::vector<std::string> about = {"Results: 2"};
    ASSERT_TRUE(WriteGematriaReport(out, 26, field, 3, about, rows)); // display 3: Ordinal

    // What is drawn is written in reading order, in right-to-left runs: yud first.
    const std::string yhvh = "{\\rtlch\\af4\\f4\\lang1037\\uc1 "
                             "\\u1497\\'e9\\u1492\\'e4\\u1493\\'e5\\u1492\\'e4}";
    const std::string body =
        "\\plain\\f6\\fs20 \r\n\\par Gematria Search results for value: 26 "
        "\\plain\\f4\\fs20 ( " +
        yhvh +
        " )"
        "\\plain\\f6\\fs20 \r\n\\par Gematria method used: Ordinal\r\n\\par "
        "\\plain\\f6\\fs20 Results: 2\r\n\\par \r\n\\par "
        "\\b \\tab \\tab Location\\tab \\tab Word\r\n\\par "
        "\\plain\\f6\\fs20 \\tab \\tab  1:  2:  4:40\\tab \\tab "
        "\\plain\\f4\\fs20 " +
        yhvh +
        "\r\n\\par "
        "\\plain\\f6\\fs20 \\tab \\tab 39: 36: 23\\tab \\tab "
        "\\plain\\f4\\fs20 {\\rtlch\\af4\\f4\\lang1037\\uc1  \\u1497\\'e9\\u1501\\'ed}\r\n\\par "
        "\r\n}";
    EXPECT_EQ(out.str(), RtfHeader() + body);
}

TEST(GematriaReport, EmptyFieldAndOtherMethodNames) {
    struct Case {
        int display;
        const char* name;
    } const cases[] = {{0, "Absolute"}, {2, "IntegralReduced"}, {4, "Squared"}, {6, "Atbach"}};
    for (const Case& c : cases) {
        std::ostringstream out;
        ASSERT_TRUE(WriteGematriaReport(out, 7, "", c.display, {}, {}));
        const std::string doc = out.str();
        // Without a word, the value line ends where the number does.
        EXPECT_NE(doc.find("for value: 7 \r\n\\par Gematria method used: " + std::string(c.name) +
                           "\r\n"),
                  std::string::npos)
            << doc;
        EXPECT_EQ(doc.find("\\plain\\f4"), std::string::npos); // nothing in the Hebrew font
    }
}

TEST(GematriaReport, FailedStreamIsReported) {
    std::ostringstream out;
    out.setstate(std::ios::failbit);
    EXPECT_FALSE(WriteGematriaReport(out, 1, "", 0, {}, {}));
}

} // namespace
} // namespace tavlon
