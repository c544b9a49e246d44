#include "report/rtf_writer.h"

#include "base/log_font.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

namespace tavlon {
namespace {

using test::Bytes;

// Reads the body of a report back the way a viewer does: escapes become their bytes, "\tab" a
// tab and "\par" a line feed; other control words and the text of inner groups (direction
// marks) are dropped. balanced is false when the header is not the report's, or a group closes
// the document before its end, or the document does not end with its own group.
struct ReadBack {
    std::string text;
    bool balanced = true;
};

ReadBack ReadRtfText(std::string_view rtf) {
    ReadBack out;
    const std::string header = RtfHeader();
    if (rtf.substr(0, header.size()) != header) {
        out.balanced = false;
        return out;
    }
    int depth = 1;
    std::size_t i = header.size();
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (depth == 0) {
            out.balanced = false; // something after the document's closing brace
            break;
        }
        if (c == '{') {
            ++depth;
            ++i;
        } else if (c == '}') {
            --depth;
            ++i;
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else if (c == '\\') {
            const char next = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
            if (next == '\'') {
                const std::string hex(rtf.substr(i + 2, 2));
                if (depth == 1)
                    out.text.push_back(static_cast<char>(std::stoi(hex, nullptr, 16)));
                i += 4;
            } else if (std::isalpha(static_cast<unsigned char>(next))) {
                std::size_t j = i + 1;
                while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
                    ++j;
                const std::string word(rtf.substr(i + 1, j - i - 1));
                if (j < rtf.size() && rtf[j] == '-')
                    ++j;
                while (j < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[j])))
                    ++j;
                if (j < rtf.size() && rtf[j] == ' ')
                    ++j;
                if (depth == 1 && word == "tab")
                    out.text.push_back('\t');
                if (depth == 1 && word == "par")
                    out.text.push_back('\n');
                i = j;
            } else {
                if (depth == 1)
                    out.text.push_back(next);
                i += 2;
            }
        } else {
            if (depth == 1)
                out.text.push_back(c);
            ++i;
        }
    }
    if (depth != 0 || rtf.empty() || rtf.back() != '}')
        out.balanced = false;
    return out;
}

TEST(RtfWriter, HeaderBytes) {
    EXPECT_EQ(RtfHeader(), "{\\rtf1\\ansi\\deff0\\deftab720\r\n"
                           "\t{\\fonttbl\r\n"
                           "\t\t{\\f0\\fswiss DejaVu Sans{\\*\\falt MS Sans Serif};}\r\n"
                           "\t\t{\\f1\\fnil\\fcharset2 Symbol;}\r\n"
                           "\t\t{\\f2\\fswiss\\fprq2 DejaVu Sans{\\*\\falt System};}\r\n"
                           "\t\t{\\f3\\froman DejaVu Serif{\\*\\falt Times New Roman};}\r\n"
                           "\t\t{\\f4\\fmodern\\fprq1\\fcharset177 Miriam Mono CLM"
                           "{\\*\\falt Courier New};}\r\n"
                           "\t\t{\\f5\\fswiss\\fprq2\\fcharset2 Symbol Accentuated;}\r\n"
                           "\t\t{\\f6\\fmodern\\fprq1 DejaVu Sans Mono{\\*\\falt Courier New};}\r\n"
                           "\t}\r\n"
                           "{\\colortbl\\red0\\green0\\blue0;}\r\n"
                           "\\deflang1033\\pard\\plain\\f3\\fs24 ");

    // The language font is the table's eighth entry, after the plain one.
    LogFont font;
    font.lfPitchAndFamily = 0x22;
    font.lfCharSet = 161;
    font.SetFaceName("Spionic");
    const std::string withLanguage = RtfHeader(&font);
    EXPECT_NE(withLanguage.find("Courier New};}\t\t{\\f7\\fswiss\\fprq2\\fcharset161 Spionic;}\r\n"
                                "\r\n\t}\r\n"),
              std::string::npos)
        << withLanguage;
}

TEST(RtfWriter, LanguageFontLine) {
    struct Case {
        std::uint8_t pitchAndFamily;
        std::uint8_t charSet;
        std::string face;
        std::string line;
    };
    const Case cases[] = {
        {0x00, 0, "Netextmo", "\t\t{\\f7\\fnil\\fprq0\\fcharset0 Netextmo;}\r\n"},
        {0x11, 177, "David", "\t\t{\\f7\\froman\\fprq1\\fcharset177 David;}\r\n"},
        {0x31, 0, "Courier", "\t\t{\\f7\\fmodern\\fprq1\\fcharset0 Courier;}\r\n"},
        {0x42, 0, "Script", "\t\t{\\f7\\fscript\\fprq2\\fcharset0 Script;}\r\n"},
        {0x5F, 2, "Deco", "\t\t{\\f7\\fdecor\\fprq3\\fcharset2 Deco;}\r\n"},
        {0x63, 0, "Other", "\t\t{\\f7\\fnil\\fprq3\\fcharset0 Other;}\r\n"},
        {0xF0, 255, "OEM", "\t\t{\\f7\\fnil\\fprq0\\fcharset255 OEM;}\r\n"},
        // A face name from a language file cannot end the entry or the table early.
        {0x20, 0, "A;B}{\\", "\t\t{\\f7\\fswiss\\fprq0\\fcharset0 A\\'3bB\\}\\{\\\\;}\r\n"},
        {0x20, 0, Bytes({'X', 0xE0}), "\t\t{\\f7\\fswiss\\fprq0\\fcharset0 X\\'e0;}\r\n"},
    };
    for (const Case& c : cases) {
        LogFont font;
        font.lfPitchAndFamily = c.pitchAndFamily;
        font.lfCharSet = c.charSet;
        font.SetFaceName(c.face);
        EXPECT_EQ(RtfLanguageFontLine(font), c.line) << int(c.pitchAndFamily);
    }
}

TEST(RtfWriter, EscapesText) {
    const std::pair<std::string, std::string> cases[] = {
        {"Location  1:  2", "Location  1:  2"},
        {"a\\b", "a\\\\b"},
        {"{x}", "\\{x\\}"},
        {"\\par \\b0 }", "\\\\par \\\\b0 \\}"},
        {"a\tb", "a\\tab b"},
        {Bytes({0xE0, 0xFA, 0x80, 0xFF}), "\\'e0\\'fa\\'80\\'ff"},
        {Bytes({0x01, 0x0A, 0x0D, 0x7F}), "\\'01\\'0a\\'0d\\'7f"},
        {"", ""},
    };
    for (const auto& [text, rtf] : cases)
        EXPECT_EQ(EscapeRtfText(text), rtf) << text;
}

TEST(RtfWriter, Utf8TextBecomesUnicodeEscapes) {
    // A term or title typed in UTF-8 reads back as typed, not as its bytes in the Western code
    // page of the report's plain font ("caf\'c3\'a9" shows "cafÃ©").
    const std::pair<std::string, std::string> cases[] = {
        {"God", "God"},
        {"a{b}\\\tc", "a\\{b\\}\\\\\\tab c"},
        {"caf\u00e9", "caf\\u233?"},
        {"\u05e9\u05dc\u05d5\u05dd", "\\u1513?\\u1500?\\u1493?\\u1501?"}, // Hebrew typed as Unicode
        {"\u03bb\u03cc\u03b3\u03bf\u03c2 1:1", "\\u955?\\u972?\\u947?\\u959?\\u962? 1:1"},
        {"\uffe5", "\\u-27?"},                 // above 32767: a signed 16-bit number
        {"\U0001F600", "\\u-10179?\\u-8704?"}, // beyond the first plane: a surrogate pair
        {"1\u00e92", "1\\u233?2"},             // a digit after the escape stays text
        // Bytes that are not UTF-8 (Windows-1255 letters, a cut or overlong sequence, an encoded
        // surrogate) stay byte escapes, and what follows them is read again.
        {Bytes({0xE0, 0xFA}), "\\'e0\\'fa"},
        {Bytes({'x', 0xC3}), "x\\'c3"},
        {Bytes({0xC0, 0xAF, 'y'}), "\\'c0\\'afy"},
        {Bytes({0xED, 0xA0, 0x80}), "\\'ed\\'a0\\'80"},
        {Bytes({0xC3, 0x41}), "\\'c3A"},
        {Bytes({0x01, 0x7F}), "\\'01\\'7f"},
    };
    for (const auto& [text, rtf] : cases)
        EXPECT_EQ(EscapeRtfUtf8Text(text), rtf) << text;

    std::ostringstream out;
    RtfWriter writer(out);
    writer.WriteUtf8Text("na\u00efve");
    EXPECT_EQ(out.str(), "na\\u239?ve");
}

TEST(RtfWriter, HexAlwaysTwoDigits) {
    EXPECT_EQ(RtfHex(Bytes({0xE1, 0xE0, 0x20, 0x05, 0x00, 0x7B})),
              "\\'e1\\'e0\\'20\\'05\\'00\\'7b");
}

TEST(RtfWriter, AnyTextReadsBackUnchanged) {
    std::string every;
    for (int b = 0; b < 256; ++b)
        every.push_back(static_cast<char>(b));
    const std::string texts[] = {every, "}}}{\\rtf1 \\par", "Imported text title: a}b{c\\"};
    for (const std::string& text : texts) {
        std::ostringstream out;
        RtfWriter rtf(out);
        rtf.Begin();
        rtf.SwitchFont(kRtfPlainFont);
        rtf.WriteText(text);
        rtf.WritePar();
        rtf.SwitchFont(kRtfHebrewFont);
        rtf.WriteHex(text);
        rtf.End();
        ASSERT_TRUE(rtf.Good());
        const ReadBack back = ReadRtfText(out.str());
        EXPECT_TRUE(back.balanced);
        EXPECT_EQ(back.text, text + "\n" + text);
    }
}

// Hebrew goes out in reading order, each run marked right to left with its Unicode letters and
// their Windows-1255 bytes; anything else in a line stays in the current font, escaped.
TEST(RtfWriter, RightToLeftRunsInReadingOrder) {
    const std::string run = "{\\rtlch\\af4\\f4\\lang1037\\uc1 ";
    struct Case {
        std::string utf8;
        std::string rtf;
    } const cases[] = {
        {"\u05D9\u05D4\u05D5\u05D4", run + "\\u1497\\'e9\\u1492\\'e4\\u1493\\'e5\\u1492\\'e4}"},
        {"Words: \u05D0\u05D1 (skips 1 to 2)",
         "Words: " + run + "\\u1488\\'e0\\u1489\\'e1} (skips 1 to 2)"},
        // Two words are one run with the space between; the spaces around stay outside it.
        {" \u05D0 \u05D1 ", " " + run + "\\u1488\\'e0 \\u1489\\'e1} "},
        // Points between letters are dropped; a maqaf joins as a space.
        {"\u05D0\u05B8\u05D1\u05BE\u05D2", run + "\\u1488\\'e0\\u1489\\'e1 \\u1490\\'e2}"},
        // Text that means something to RTF cannot open a group or start a control word.
        {"{\\par}\u05D0}", "\\{\\\\par\\}" + run + "\\u1488\\'e0}\\}"},
        {"caf\u00e9", "caf\\u233?"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        RtfWriter rtf(out);
        rtf.WriteMixedUtf8(c.utf8);
        EXPECT_EQ(out.str(), c.rtf) << c.utf8;
        EXPECT_TRUE(ReadRtfText(RtfHeader() + out.str() + "\r\n}").balanced) << c.utf8;
    }

    // A run in another font (an imported right-to-left language) keeps its own bytes.
    std::ostringstream out;
    RtfWriter rtf(out);
    rtf.WriteRightToLeft(Bytes({0xC7, 0x7B}), kRtfLanguageFont);
    EXPECT_EQ(out.str(), "{\\rtlch\\af7\\f7\\uc1 \\'c7\\'7b}");
}

} // namespace
} // namespace tavlon
