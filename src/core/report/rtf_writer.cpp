#include "report/rtf_writer.h"

#include "base/log_font.h"
#include "base/utf8.h"
#include "corpus/hebrew_letters.h"

#include <ostream>

namespace tavlon {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendHexEscape(std::string& out, unsigned char c) {
    out += "\\'";
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 0xF];
}

// Fonts a Debian desktop has (from the culmus and fonts-dejavu-core packages), each with the
// Windows font a reader there uses instead (\\falt). Font 4 declares the Hebrew character set:
// without it a reader without Unicode reads the Windows-1255 letters as Western accented ones.
// The monospaced fonts keep the report's padded columns in line.
constexpr std::string_view kFontTable =
    "\t\t{\\f0\\fswiss DejaVu Sans{\\*\\falt MS Sans Serif};}\r\n"
    "\t\t{\\f1\\fnil\\fcharset2 Symbol;}\r\n"
    "\t\t{\\f2\\fswiss\\fprq2 DejaVu Sans{\\*\\falt System};}\r\n"
    "\t\t{\\f3\\froman DejaVu Serif{\\*\\falt Times New Roman};}\r\n"
    "\t\t{\\f4\\fmodern\\fprq1\\fcharset177 Miriam Mono CLM{\\*\\falt Courier New};}\r\n"
    "\t\t{\\f5\\fswiss\\fprq2\\fcharset2 Symbol Accentuated;}\r\n"
    "\t\t{\\f6\\fmodern\\fprq1 DejaVu Sans Mono{\\*\\falt Courier New};}";

// The language of a Hebrew run, so that spelling and hyphenation leave it alone.
constexpr int kHebrewLanguage = 1037;

bool IsHebrewLetterByte(unsigned char c) {
    return c >= 0xE0 && c <= 0xFA;
}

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

void RtfWriter::WriteRightToLeft(std::string_view letters, int font) {
    std::string run = "{\\rtlch\\af" + std::to_string(font) + "\\f" + std::to_string(font);
    if (font == kRtfHebrewFont)
        run += "\\lang" + std::to_string(kHebrewLanguage);
    run += "\\uc1 ";
    for (char ch : letters) {
        const auto c = static_cast<unsigned char>(ch);
        if (font == kRtfHebrewFont && IsHebrewLetterByte(c)) {
            run += "\\u" + std::to_string(0x05D0 + (c - 0xE0));
            AppendHexEscape(run, c); // what a reader without Unicode shows instead
        } else if (font == kRtfHebrewFont) {
            run += EscapeRtfText(std::string_view(&ch, 1));
        } else {
            AppendHexEscape(run, c);
        }
    }
    run += "}";
    Raw(run);
}

void RtfWriter::WriteMixedUtf8(std::string_view utf8) {
    // A run is Hebrew letters and what stands between two of them (spaces, points, maqaf);
    // anything else ends it.
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t runEnd = pos; // just after the last Hebrew letter of the run
        std::size_t scan = pos;
        while (scan < utf8.size()) {
            std::size_t next = scan;
            const char32_t cp = NextCodePoint(utf8, next);
            const bool letter = cp >= 0x05D0 && cp <= 0x05EA;
            const bool between = cp == ' ' || (cp >= 0x0591 && cp <= 0x05C7);
            if (!letter && !(between && runEnd > pos))
                break;
            scan = next;
            if (letter)
                runEnd = scan;
        }
        if (runEnd > pos) {
            std::string windows1255;
            Utf8ToHebrew(utf8.substr(pos, runEnd - pos), windows1255);
            WriteRightToLeft(windows1255);
            pos = runEnd;
            continue;
        }
        // Up to the next Hebrew letter.
        std::size_t end = pos;
        while (end < utf8.size()) {
            std::size_t next = end;
            const char32_t cp = NextCodePoint(utf8, next);
            if (cp >= 0x05D0 && cp <= 0x05EA)
                break;
            end = next;
        }
        WriteUtf8Text(utf8.substr(pos, end - pos));
        pos = end;
    }
}

void RtfWriter::WritePar() {
    Raw("\r\n\\par ");
}

void RtfWriter::WriteLines(std::span<const std::string> lines) {
    SwitchFont(kRtfPlainFont);
    for (const std::string& line : lines) {
        WriteMixedUtf8(line);
        WritePar();
    }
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
