#pragma once
// The filter loop of an import: source bytes in, the letter stream (.dat) and the line index
// (.idx) out. Letters are gathered per line (at most 1023 to a line) and a line goes to the
// letter stream only when it passes the two minimums; every line boundary gets an index entry
// whose key counts the letters written so far, so that it is a position in the letter stream
// even when lines are left out.

#include "import/language_definition.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavlon {

inline constexpr int kMaxLineLetters = 1023;

// The letter codes of a language: every byte value c with a character t = charMap[c] gives t
// the next code (the byte values in increasing order, from 0), so a character several bytes
// map to has the code of the last of them. codeChars gives each code its character.
struct LetterCodes {
    std::array<std::uint8_t, 256> codeOfChar{};
    std::array<std::uint8_t, 256> codeChars{};
};
LetterCodes BuildLetterCodes(const LanguageDefinition::Table& charMap);

struct FilterSettings {
    std::uint64_t limit = 0; // stop at this many letters taken; 0 = no limit
    std::string skipChars;   // the rest of a line after one of these is ignored
    int minLetters = 0;      // lines with fewer letters stay out of the letter stream
    int minWords = 0;        // lines with fewer words stay out of the letter stream
    // Bytes of marks written on the letter before them (CodePageMarkBytes): unless the language
    // maps them, they are passed over without ending the word.
    std::array<bool, 256> markBytes{};
};

class ImportFilter {
public:
    // charMap must map at most 128 byte values, so that every code fits in seven bits.
    ImportFilter(const LanguageDefinition::Table& charMap, const FilterSettings& settings);

    // Takes the next bytes of the source. Returns false once the limit is reached: the rest
    // of the source is not read (Position() stays on the last letter taken).
    bool Feed(std::string_view bytes);
    // Ends the last line. Call once, after the last Feed.
    void Finish();

    // The output so far; the caller writes it out and clears it as it likes.
    std::string& Letters() { return dat_; }
    std::string& LineEntries() { return idx_; }

    std::uint64_t Position() const { return pos_; }    // source bytes read
    std::uint64_t Taken() const { return taken_; }     // letters taken, written or not
    std::uint64_t Written() const { return written_; } // letters in the letter stream
    // Letters the letter stream will hold at least: those written, and those of the line being
    // read once it holds enough letters and words to be kept.
    std::uint64_t KeptAtLeast() const;
    const LetterCodes& Codes() const { return codes_; }

private:
    enum Kind : std::uint8_t { kSeparator, kLetter, kLineBreak, kSkip, kMark };
    void EndLine();

    std::array<std::uint8_t, 256> kind_{};
    std::array<std::uint8_t, 256> code_{};
    LetterCodes codes_;
    FilterSettings settings_;
    std::string dat_, idx_;
    std::array<std::uint8_t, kMaxLineLetters + 1> line_{};
    int lineLetters_ = 0;
    int lineWords_ = 0;
    bool pendingBreak_ = false;
    bool skipping_ = false;
    bool wordStart_ = true;
    bool stopped_ = false;
    std::uint64_t pos_ = 0;
    std::uint64_t taken_ = 0;
    std::uint64_t written_ = 0;
};

} // namespace tavlon
