#pragma once
// Finding one concordance term in a letter stream. A typed term becomes stream bytes; each
// position of the term then accepts a small set of text bytes, by one of three rules:
//
//   Hebrew: the text byte with its verse-start bit cleared must equal the term's byte, except
//     that the first letter's word-start bit is not compared. A term may begin inside a word,
//     its later words must begin where the text's words begin, and it may end inside a word.
//   English, match case: the bytes must be equal, so the term begins where a word begins.
//   English, any case: the first letter may stand anywhere, in either case; later letters typed
//     as capitals match either case, letters typed small only small ones.
//
// Every one of these sets is "(byte & mask) == value", which lets the scanner test many window
// starts at once. The Sunday quick search over the same sets is kept as the plain form.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

// The two texts of the concordance; the numbers are the ones rows and reports carry.
enum TextLanguage : int { kEnglishText = 0, kHebrewText = 1 };

enum class MatchRule { kHebrew, kEnglishMatchCase, kEnglishAnyCase };

MatchRule MatchRuleFor(TextLanguage language, bool matchCase);

// The stream bytes of a typed term. English: letters only, each word's first letter with the
// word-start bit; anything else separates words ("Lord's" is the two words "Lord" and "s").
// Hebrew (Windows-1255, reading order): only letters and spaces count, finals become regular
// letters, and a space separates words. A term without letters encodes to nothing.
std::string EncodeTerm(std::string_view typed, TextLanguage language);

class SearchTerm {
public:
    // A whole-word term matches only where its first letter begins a word of the text and its
    // last letter ends one; otherwise the rule alone decides.
    SearchTerm(std::string encoded, MatchRule rule, bool wholeWord = false);

    std::size_t Length() const { return bytes_.size(); }
    const std::string& Bytes() const { return bytes_; }
    MatchRule Rule() const { return rule_; }
    bool WholeWord() const { return wholeWord_; }

    std::uint8_t Mask(std::size_t k) const { return mask_[k]; }
    std::uint8_t Value(std::size_t k) const { return value_[k]; }
    // Whether text byte c is accepted at term position k.
    bool Accepts(std::size_t k, std::uint8_t c) const { return (c & mask_[k]) == value_[k]; }
    // Whether the term matches the text with its first byte at s (false when it would run past
    // the end).
    bool MatchesAt(std::span<const std::uint8_t> text, std::uint64_t s) const;

    // The Sunday shift after a mismatch, given the text byte just past the window (0 past the
    // end of the text): length + 1 when no position accepts it, else length - k for the
    // last position k that does. Hebrew bytes are looked up without their verse-start bit.
    std::uint32_t Shift(std::uint8_t next) const;

private:
    std::string bytes_;
    MatchRule rule_;
    bool wholeWord_;
    std::vector<std::uint8_t> mask_, value_;
    std::array<std::uint32_t, 256> shift_{};
};

// The Sunday quick search: the first offset at or after start where the term matches, or
// nothing. An empty term, or one longer than the text, is never found.
std::optional<std::uint32_t> QuickSearch(const SearchTerm& term, std::span<const std::uint8_t> text,
                                         std::uint32_t start);

// Finds the same offsets as QuickSearch, faster: the term's first and last positions are tested
// for a whole block of window starts at a time, and only the starts that pass both are compared
// in full. Built for a sweep that asks for ever later offsets; the blocks already tested are
// kept. term and text must outlive the scanner.
class TermScanner {
public:
    TermScanner(const SearchTerm& term, std::span<const std::uint8_t> text);

    std::optional<std::uint32_t> Find(std::uint32_t start);

private:
    static constexpr std::size_t kBlock = 4096;

    void FillBlock(std::uint64_t s);

    const SearchTerm* term_;
    std::span<const std::uint8_t> text_;
    bool possible_ = false;
    std::uint64_t lastStart_ = 0; // the last window start that fits in the text
    std::size_t lastK_ = 0;
    std::vector<std::uint8_t> flags_; // 1 where a window start of the block passed the test
    std::uint64_t blockStart_ = 0, blockEnd_ = 0;
};

} // namespace tavlon
