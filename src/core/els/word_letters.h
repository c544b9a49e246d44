#pragma once
// The letters of one searched word as bits over the text: for each letter the word holds, bit p
// is set when position p holds it. One pass over the range per letter builds them, and
// everything the scans of the word need comes from them: the letter counts that choose the
// anchor pair, the anchors, the filter bits of both directions, and the fixed-skip scans of the
// prescan and of a cache hit, which test 64 starts at a time.

#include "els/occurrence_scan.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavlon {

class WordLetters {
public:
    // Marks the letters of word at positions [from, to] of text (to inside the text).
    WordLetters(const LetterStream& text, const std::string& word, std::uint64_t from,
                std::uint64_t to);

    // The bits of letter (nullptr when the word does not hold it): position p is bit p & 63 of
    // word p >> 6. Only the words from From() >> 6 to two past To() >> 6 are there to be read:
    // a 64-bit window may start at any position of the range.
    const std::uint64_t* Bits(std::uint8_t letter) const;

    // The positions of letter in [from, to], rising, appended to out.
    void Positions(std::uint8_t letter, std::uint64_t from, std::uint64_t to,
                   std::vector<std::uint32_t>& out) const;
    // How many positions of [from, to] hold letter.
    std::uint32_t Count(std::uint8_t letter, std::uint64_t from, std::uint64_t to) const;
    // The last position of [from, to] that holds letter; -1 when none does.
    std::int64_t Last(std::uint8_t letter, std::uint64_t from, std::uint64_t to) const;

    // How many positions of the whole [From(), To()] hold letter (0 when the word has not it).
    std::uint32_t Total(std::uint8_t letter) const {
        return slot_[letter] < 0 ? 0 : totals_[static_cast<std::size_t>(slot_[letter])];
    }

    // Lets go of the bits of every letter but these (their Bits() is nullptr from then on):
    // once a scan's filters are made, only the ones read where they lie are still wanted.
    void KeepOnly(const std::vector<std::uint8_t>& kept);

    std::uint64_t From() const { return from_; }
    std::uint64_t To() const { return to_; }

private:
    struct Free {
        void operator()(std::uint64_t* p) const;
    };
    std::uint64_t from_ = 0, to_ = 0;
    std::uint64_t first_ = 0; // the first word kept: the range's first position >> 6
    std::array<std::int16_t, 256> slot_{};
    std::vector<std::uint32_t> totals_; // by slot
    // Each letter's bits, zeroed by the allocator: the pages outside the range are never
    // touched.
    std::vector<std::unique_ptr<std::uint64_t[], Free>> bits_; // by slot
};

// The letters of word over every position a search in context may read, or nothing when a
// sequence could reach past the text (its positions there all read as one code, which bits
// over the text do not hold) or the range is empty.
std::unique_ptr<WordLetters> MakeWordLetters(const ScanContext& context, const std::string& word);

// Every start p in [rangeStart, lastStart] whose letters p, p + skip, ... spell word, found
// through letters (which must hold every letter of the word over [rangeStart, lastStart +
// (length - 1) * skip]), appended to list in rising order; whether any was. Cancel and
// progress are looked at once per 4096 starts.
bool FixedSkipBits(const ScanContext& context, const WordLetters& letters, const ScanTarget& target,
                   std::uint32_t skip, std::uint64_t lastStart, bool counted);

} // namespace tavlon
