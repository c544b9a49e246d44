#include "report/rtf_writer.h"

#include "base/log_font.h"
#include "base/utf8.h"

#include <ostream>

namespace tavlon {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendHexEscape(std::string& out, unsigned char c) {
    out += "\\'";
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 0xF];
}

// Font 4 declares the Hebrew character set: without it a viewer reads the Windows-1255 letter
// escapes as Western accented letters.
constexpr std::string_view kFontTable =
    "\t\t{\\f0\\fnil MS Sans Serif;}\r\n"
    "\t\t{\\f1\\fnil\\fcharset2 Symbol;}\r\n"
    "\t\t{\\f2\\fswiss\\fprq2 System;}\r\n"
    "\t\t{\\f3\\fnil Times New Roman;}\r\n"
    "\t\t{\\f4\\fmodern\\fprq1\\fcharset177 ElroNet Monospace;}\r\n"
    "\t\t{\\f5\\fswiss\\fprq2\\fcharset2 Symbol Accentuated;}\r\n"
    "\t\t{\\f6\\fmodern\\fprq1 Courier New;}";

// U+202D LEFT-TO-RIGHT OVERRIDE and U+202C POP DIRECTIONAL FORMATTING, each in its own group
// with no fallback character, so a reader without Unicode support shows nothing for them.
constexpr std::string_view kLeftToRightOverride = "{\\uc0\\u8237 }";
constexpr std::string_view kPopDirection = "{\\uc0\\u8236 }";

} // namespace

std::string EscapeRtfText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\t')
            out += "\\tab ";
        else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c >= 0x7F)
            AppendHexEscape(out, c);
        else
            out += ch;
    }
    return out;
}

std::string EscapeRtfUtf8Text(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        const auto first = static_cast<unsigned char>(utf8[pos]);
        if (first < 0x80) {
            out += EscapeRtfText(utf8.substr(pos, 1));
            ++pos;
            continue;
        }
        const char32_t cp = NextCodePoint(utf8, pos);
        const std::size_t length = pos - start;
        const bool shortest = (length == 2 && cp >= 0x80) || (length == 3 && cp >= 0x800) ||
                              (length == 4 && cp >= 0x10000);
        if (!shortest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // Not UTF-8: the first byte as it stands, then on from the next one.
            AppendHexEscape(out, first);
            pos = start + 1;
            continue;
        }
        // RTF counts in UTF-16 units: a character beyond the first plane is a surrogate pair.
        auto appendUnit = [&out](unsigned unit) {
            out += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + "?";
        };
        if (cp >= 0x10000) {
            appendUnit(0xD800 + ((cp - 0x10000) >> 10));
            appendUnit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            appendUnit(cp);
        }
    }
    return out;
}

std::string RtfHex(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 4);
    for (char ch : bytes)
        AppendHexEscape(out, static_cast<unsigned char>(ch));
    return out;
}

std::string_view RtfFamilyKeyword(std::uint8_t pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
    case 0x10:
        return "froman";
    case 0x20:
        return "fswiss";
    case 0x30:
        return "fmodern";
    case 0x40:
        return "fscript";
    case 0x50:
        return "fdecor";
    default:
        return "fnil";
    }
}

std::string RtfLanguageFontLine(const LogFont& font) {
    // A face name comes from a language file; a ';' in it would end the entry early.
    std::string face;
    for (char ch : EscapeRtfText(font.FaceName()))
        face += ch == ';' ? std::string("\\'3b") : std::string(1, ch);
    std::string line = "\t\t{\\f" + std::to_string(kRtfLanguageFont) + "\\";
    line += RtfFamilyKeyword(font.lfPitchAndFamily);
    line += "\\fprq" + std::to_string(font.lfPitchAndFamily & 3);
    line += "\\fcharset" + std::to_string(font.lfCharSet);
    line += " " + face + ";}\r\n";
    return line;
}

std::string RtfHeader(const LogFont* languageFont) {
    std::string header = "{\\rtf1\\ansi\\deff0\\deftab720\r\n\t{\\fonttbl\r\n";
    header += kFontTable;
    if (languageFont)
        header += RtfLanguageFontLine(*languageFont);
    header += "\r\n\t}\r\n";
    header += "{\\colortbl\\red0\\green0\\blue0;}\r\n";
    header += "\\deflang1033\\pard\\plain\\f3\\fs24 ";
    return header;
}

void RtfWriter::End() {
    Raw("\r\n}");
}

void RtfWriter::WriteText(std::string_view text) {
    Raw(EscapeRtfText(text));
}

void RtfWriter::WriteUtf8Text(std::string_view utf8) {
    Raw(EscapeRtfUtf8Text(utf8));
}

void RtfWriter::WriteHex(std::string_view bytes) {
    Raw(RtfHex(bytes));
}

void RtfWriter::WriteDrawn(std::string_view drawn) {
    Raw(kLeftToRightOverride);
    WriteHex(drawn);
    Raw(kPopDirection);
}

void RtfWriter::WritePar() {
    Raw("\r\n\\par ");
}

void RtfWriter::SwitchFont(int font) {
    Raw("\\plain\\f" + std::to_string(font) + "\\fs20 ");
}

void RtfWriter::WriteBold() {
    Raw("\\b ");
}

bool RtfWriter::Good() const {
    return out_.good();
}

void RtfWriter::Raw(std::string_view rtf) {
    out_.write(rtf.data(), static_cast<std::streamsize>(rtf.size()));
}

} // namespace tavlon
