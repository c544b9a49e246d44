#pragma once
// Control texts: the searched range of a text permuted by a generator seeded by a run's seed
// and the control's number alone, so that any control can be made again on any machine and a
// run split into parts gives the same controls as the whole run. The letters outside the
// range are never moved.

#include "els/reciprocal_division.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tavlon {

enum class ControlKind {
    kLetters, // the range's letters shuffled: letter frequencies kept
    kWords,   // the range's words shuffled: the words kept, each with its word-start flag
    kVerses,  // the range's verses shuffled (the Hebrew text's verse-start flags)
    kText,    // windows of another text, as long as the range, in place of the range
};

std::string_view ControlKindName(ControlKind kind);
std::optional<ControlKind> ControlKindOfName(std::string_view name);

// xoshiro256** seeded through SplitMix64 from (seed, index): the same numbers on every
// platform and standard library.
class ControlRandom {
public:
    ControlRandom(std::uint64_t seed, std::uint64_t index);
    std::uint64_t Next() {
        const std::uint64_t result = RotateLeft(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = RotateLeft(s_[3], 45);
        return result;
    }
    // Uniform in [0, n) for n >= 1, by rejection so that no value is favoured.
    std::uint64_t Below(std::uint64_t n) { return n <= 1 ? 0 : Below(n, ReciprocalOf(n)); }
    // The same draw, given reciprocal = ReciprocalOf(n) (anything when n <= 1): no division.
    std::uint64_t Below(std::uint64_t n, std::uint64_t reciprocal) {
        if (n <= 1)
            return 0;
        constexpr std::uint64_t kMax = ~std::uint64_t{0};
        for (;;) {
            const std::uint64_t x = Next();
            // Draws from the last, incomplete run of n values would favour small results: the
            // 2^64 mod n of them are drawn again. There are fewer than n, so a draw up to
            // 2^64 - n is kept without working out how many.
            if (x <= kMax - (n - 1) || x <= kMax - (kMax % n + 1) % n)
                return DivideBy(x, n, reciprocal).remainder;
        }
    }

private:
    static std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t s_[4];
};

// Fisher-Yates over n items, calling swap(i, j) for each exchange. table, when it reaches n,
// spares a division per draw; the draws are the same without it.
template <typename Swap>
void ShuffleIndices(std::size_t n, ControlRandom& random, Swap swap,
                    const ReciprocalTable* table = nullptr) {
    const bool tabled = table && table->Limit() >= n;
    for (std::size_t i = n; i > 1; --i) {
        const auto j =
            static_cast<std::size_t>(random.Below(i, tabled ? (*table)[i] : ReciprocalOf(i)));
        if (j != i - 1)
            swap(i - 1, j);
    }
}

// A text as its file stores it (one byte a letter: the letter's code in the low bits, the
// word-start flag 0x80 and, in the Hebrew text, the verse-start flag 0x40), and how it is read.
struct StoredText {
    std::vector<std::uint8_t> bytes;
    bool translate = false; // an imported text: codes 0..0x7F through its table
};

// Permutes bytes[first..last] (last inclusive, clipped to the text) of text as control `index`
// of a run with `seed`. Letters: only the letter codes move, the flags stay in place. Words
// and verses: each word (from a word-start flag to the next) or verse (from a verse-start
// flag) moves whole with its flags; a piece of one that begins before the range or runs on
// past it stays in place. False, with nothing changed, for verses of an imported text (it
// has no verses) and for windows of another text (RunSignificance takes those). table (see
// ShuffleIndices) only saves time.
bool MakeControl(StoredText& text, std::uint32_t first, std::uint32_t last, ControlKind kind,
                 std::uint64_t seed, std::uint64_t index, const ReciprocalTable* table = nullptr);

// A letter control made on the searched letters themselves: letters[0..count) hold a range as
// CodeLetters codes it, and end coded as MakeControl's ControlKind::kLetters shuffle of that
// range with the same seed and index. A letter's code depends on its letter alone, never on
// the flags that shuffle leaves in place, so the codes can move whole.
void ShuffleCodedLetters(std::uint8_t* letters, std::size_t count, std::uint64_t seed,
                         std::uint64_t index, const ReciprocalTable* table = nullptr);

// Where control `index` of a run with `seed` takes its window of rangeLetters letters from a
// control text of sourceLetters letters (at least as many): any window that fits, all equally
// likely.
std::uint64_t ControlWindowStart(std::uint64_t sourceLetters, std::uint64_t rangeLetters,
                                 std::uint64_t seed, std::uint64_t index);

// The bytes the search compares for bytes[first..last] of text: Windows-1255 letters, or the
// imported codes through table (256 entries). out must be as long as the text.
void CodeLetters(const StoredText& text, const std::uint8_t* table, std::uint32_t first,
                 std::uint32_t last, std::vector<std::uint8_t>& out);

} // namespace tavlon
