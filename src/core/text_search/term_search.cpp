#include "text_search/term_search.h"

#include "base/target_clones.h"
#include "corpus/hebrew_letters.h"
#include "corpus/stream_text.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tavlon {

namespace {

bool IsSmallLetter(std::uint8_t c) {
    return c >= 'a' && c <= 'z';
}
bool IsCapitalLetter(std::uint8_t c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLetter(std::uint8_t c) {
    return IsSmallLetter(c) || IsCapitalLetter(c);
}

constexpr std::uint8_t kCaseBit = 0x20;

std::uint64_t Load8(const std::uint8_t* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Marks the window starts whose first and last term positions both accept their text bytes.
// The plain loop is what the compiler turns into wide compares (AVX2 where the processor has
// it); the caller then looks only at the few marked starts.
TAVLON_AVX2_CLONES
void MarkCandidates(const std::uint8_t* __restrict first, const std::uint8_t* __restrict last,
                    std::size_t n, std::uint8_t firstMask, std::uint8_t firstValue,
                    std::uint8_t lastMask, std::uint8_t lastValue, std::uint8_t* __restrict out) {
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(((first[i] & firstMask) == firstValue) &
                                           ((last[i] & lastMask) == lastValue));
}

} // namespace

MatchRule MatchRuleFor(TextLanguage language, bool matchCase) {
    if (language == kHebrewText)
        return MatchRule::kHebrew;
    return matchCase ? MatchRule::kEnglishMatchCase : MatchRule::kEnglishAnyCase;
}

std::string EncodeTerm(std::string_view typed, TextLanguage language) {
    std::string out;
    if (language == kHebrewText)
        EncodeHebrewWord(FoldFinals(typed, true), out);
    else
        EncodeEnglishWord(typed, out);
    return out;
}

SearchTerm::SearchTerm(std::string encoded, MatchRule rule, bool wholeWord)
    : bytes_(std::move(encoded)), rule_(rule), wholeWord_(wholeWord), mask_(bytes_.size()),
      value_(bytes_.size()) {
    const std::size_t m = bytes_.size();
    for (std::size_t k = 0; k < m; ++k) {
        const auto p = static_cast<std::uint8_t>(bytes_[k]);
        std::uint8_t mask = 0xFF;
        switch (rule_) {
        case MatchRule::kHebrew:
            // The verse-start bit is never compared; the first letter's word-start bit neither.
            mask = k == 0 ? kStreamLetterMask : static_cast<std::uint8_t>(~kVerseStartBit);
            break;
        case MatchRule::kEnglishMatchCase:
            break;
        case MatchRule::kEnglishAnyCase:
            if (k == 0) {
                // The first letter is compared without either word-start bit, in either case.
                const std::uint8_t letter = p & 0x7F;
                mask = IsLetter(letter) ? static_cast<std::uint8_t>(0x7F & ~kCaseBit) : 0x7F;
            } else if (IsCapitalLetter(p & 0x7F)) {
                mask = static_cast<std::uint8_t>(~kCaseBit); // the capital or its small letter
            }
            break;
        }
        // The encoded first letter carries the word-start bit: a whole word compares it too.
        if (k == 0 && wholeWord_)
            mask |= kWordStartBit;
        mask_[k] = mask;
        value_[k] = p & mask;
    }
    shift_.fill(static_cast<std::uint32_t>(m + 1));
    for (std::size_t k = 0; k < m; ++k)
        for (int c = 0; c < 256; ++c)
            if (Accepts(k, static_cast<std::uint8_t>(c)))
                shift_[c] = static_cast<std::uint32_t>(m - k);
}

bool SearchTerm::MatchesAt(std::span<const std::uint8_t> text, std::uint64_t s) const {
    const std::size_t m = bytes_.size();
    if (m == 0 || s > text.size() || text.size() - s < m)
        return false;
    for (std::size_t k = 0; k < m; ++k)
        if (!Accepts(k, text[s + k]))
            return false;
    // A whole word ends where the text does or where its next word begins.
    return !wholeWord_ || s + m == text.size() || (text[s + m] & kWordStartBit) != 0;
}

std::uint32_t SearchTerm::Shift(std::uint8_t next) const {
    if (rule_ == MatchRule::kHebrew)
        next &= static_cast<std::uint8_t>(~kVerseStartBit);
    return shift_[next];
}

std::optional<std::uint32_t> QuickSearch(const SearchTerm& term, std::span<const std::uint8_t> text,
                                         std::uint32_t start) {
    const std::uint64_t m = term.Length();
    const std::uint64_t n = text.size();
    if (m == 0 || m > n)
        return std::nullopt;
    const std::uint64_t lastStart = n - m;
    for (std::uint64_t s = start; s <= lastStart;) {
        if (term.MatchesAt(text, s))
            return static_cast<std::uint32_t>(s);
        s += term.Shift(s + m < n ? text[s + m] : 0);
    }
    return std::nullopt;
}

TermScanner::TermScanner(const SearchTerm& term, std::span<const std::uint8_t> text)
    : term_(&term), text_(text) {
    const std::size_t m = term.Length();
    possible_ = m > 0 && m <= text.size();
    if (possible_) {
        lastStart_ = text.size() - m;
        lastK_ = m - 1;
        flags_.resize(kBlock);
    }
}

void TermScanner::FillBlock(std::uint64_t s) {
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, lastStart_ - s + 1));
    const std::uint8_t* base = text_.data() + s;
    MarkCandidates(base, base + lastK_, n, term_->Mask(0), term_->Value(0), term_->Mask(lastK_),
                   term_->Value(lastK_), flags_.data());
    blockStart_ = s;
    blockEnd_ = s + n;
}

std::optional<std::uint32_t> TermScanner::Find(std::uint32_t start) {
    if (!possible_)
        return std::nullopt;
    for (std::uint64_t s = start; s <= lastStart_; s = blockEnd_) {
        if (s < blockStart_ || s >= blockEnd_)
            FillBlock(s);
        const std::size_t n = static_cast<std::size_t>(blockEnd_ - blockStart_);
        const std::uint8_t* flags = flags_.data();
        std::size_t i = static_cast<std::size_t>(s - blockStart_);
        while (i < n) {
            // Most stretches of a block hold no candidate at all: skip them 32 flags at a time,
            // then go straight to the next marked start.
            if (i + 32 <= n && (Load8(flags + i) | Load8(flags + i + 8) | Load8(flags + i + 16) |
                                Load8(flags + i + 24)) == 0) {
                i += 32;
                continue;
            }
            if (i + 8 <= n) {
                const std::uint64_t word = Load8(flags + i);
                if (word == 0) {
                    i += 8;
                    continue;
                }
                if constexpr (std::endian::native == std::endian::little)
                    i += static_cast<std::size_t>(std::countr_zero(word)) / 8;
                else
                    while (!flags[i])
                        ++i;
            } else if (!flags[i]) {
                ++i;
                continue;
            }
            if (term_->MatchesAt(text_, blockStart_ + i))
                return static_cast<std::uint32_t>(blockStart_ + i);
            ++i;
        }
    }
    return std::nullopt;
}

} // namespace tavlon
