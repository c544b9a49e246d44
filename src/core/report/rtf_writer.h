#pragma once
// The frame shared by every result report (data.rtf): header with the font table, text and
// hexadecimal writers, paragraph and font switches, and the end. Each search's report body is
// written between Begin and End by its own function.
//
// Lines end in CR LF whatever the platform, so the caller opens the file in binary mode.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace tavlon {

struct LogFont;

// Font numbers of the report's font table.
inline constexpr int kRtfPlainFont = 6;    // a monospaced font: plain text
inline constexpr int kRtfHebrewFont = 4;   // a monospaced Hebrew font (Windows-1255)
inline constexpr int kRtfLanguageFont = 7; // an imported text's language font

// Text as RTF: "\", "{" and "}" become control symbols, a tab becomes "\tab ", and every byte
// that is not printable ASCII becomes "\'hh". Nothing in text can open a group or start a
// control word, whatever the text holds.
std::string EscapeRtfText(std::string_view text);

// UTF-8 text (a term or a title the user typed) as RTF: as EscapeRtfText, but each character
// beyond ASCII becomes "\uN?" (N a UTF-16 unit as a signed 16-bit number, "?" what a reader
// without Unicode shows instead), so it reads back as typed whatever the font's code page. A
// byte that is not part of a UTF-8 character stays "\'hh".
std::string EscapeRtfUtf8Text(std::string_view utf8);

// Every byte as "\'hh" (two lower-case digits).
std::string RtfHex(std::string_view bytes);

// The font table keyword for the family part of a LOGFONT's pitch-and-family byte.
std::string_view RtfFamilyKeyword(std::uint8_t pitchAndFamily);

// The font table line that declares an imported text's language font as font 7.
std::string RtfLanguageFontLine(const LogFont& font);

// The header up to the first body byte; languageFont adds font 7 to the table.
std::string RtfHeader(const LogFont* languageFont = nullptr);

class RtfWriter {
public:
    explicit RtfWriter(std::ostream& out) : out_(out) {}

    void Begin() { Raw(RtfHeader()); }
    void Begin(const LogFont& languageFont) { Raw(RtfHeader(&languageFont)); }
    void End();

    // Text in the current font, escaped by EscapeRtfText.
    void WriteText(std::string_view text);
    // UTF-8 text, escaped by EscapeRtfUtf8Text.
    void WriteUtf8Text(std::string_view utf8);
    // Bytes as hexadecimal escapes, for letters of a text's own code page.
    void WriteHex(std::string_view bytes);
    // Right-to-left text in reading order, in font's code page, as one group marked
    // right-to-left (\rtlch) in that font. In the Hebrew font each Hebrew letter is written as
    // its Unicode character with its Windows-1255 byte for readers without Unicode, so every
    // reader lays the letters out as Hebrew reads, whatever fonts it has.
    void WriteRightToLeft(std::string_view letters, int font = kRtfHebrewFont);
    // UTF-8 text in the current font, its runs of Hebrew letters (with the spaces and marks
    // between them) written as WriteRightToLeft writes them.
    void WriteMixedUtf8(std::string_view utf8);
    void WritePar();
    // Each line in the plain font as WriteMixedUtf8 writes it, ending its paragraph.
    void WriteLines(std::span<const std::string> lines);
    // "\plain\fN\fs20 ": font N at 10 pt, not bold.
    void SwitchFont(int font);
    // Bold until the next font switch.
    void WriteBold();

    bool Good() const;

private:
    void Raw(std::string_view rtf);

    std::ostream& out_;
};

} // namespace tavlon
