#pragma once
// The scans that find one word's occurrences in a letter stream held in memory: the
// fixed-skip scan (prescan and exact cache hits) and the anchor-pair scan (the main scan).
// They append to an occurrence list in the order the search defines, count their work in a
// progress counter and stop when asked to.

#include "els/els_result.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace tavlon {

// The letters of the searched text, already read through the text's letter coding, with the
// code that a position past the end of the text reads as.
struct LetterStream {
    std::vector<std::uint8_t> letters;
    std::uint8_t pastEnd = 0;

    std::uint8_t At(std::uint64_t position) const {
        return position < letters.size() ? letters[position] : pastEnd;
    }
    std::uint32_t Length() const { return static_cast<std::uint32_t>(letters.size()); }
};

// Shared by the scans of one word: the range, the flags and the counters.
struct ScanContext {
    const LetterStream* text = nullptr;
    std::uint32_t rangeStart = 0;
    std::uint32_t end = 0; // last position of the range, inclusive
    bool cyclic = false;
    bool minSkipOnly = false;
    const std::atomic<int>* cancel = nullptr;
    std::atomic<std::uint32_t>* wordDone = nullptr; // written by the scanning thread only

    bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed) != 0; }
};

// Occurrences of one word appended to its list; reversed = 1 for the backward pass.
struct ScanTarget {
    const std::string* word = nullptr; // the letters as compared (the reversed word backwards)
    std::uint32_t reversed = 0;
    std::uint32_t colour = 0;
    std::vector<Occurrence>* list = nullptr;
};

// Every position p from rangeStart with p + (length - 1) * skip <= end (p <= end when cyclic)
// where the word reads at skip s. Returns whether it appended anything.
bool FixedSkipScan(const ScanContext& context, const ScanTarget& target, std::uint32_t skip,
                   bool counted);

// The adjacent pair of the word's letters whose counts in the range multiply to the least,
// and the positions of its second letter.
struct AnchorPairIndex {
    int first = 0;                        // index in the scanned word of the pair's first letter
    std::vector<std::uint32_t> positions; // range positions of its second letter, ascending
};

std::vector<std::uint32_t> CountLetters(const ScanContext& context);
AnchorPairIndex BuildAnchorPairIndex(const ScanContext& context, const std::string& word,
                                     const std::vector<std::uint32_t>& counts);
// The same pair seen from the reversed word, for the backward pass.
AnchorPairIndex MirrorAnchorPairIndex(const ScanContext& context, const std::string& word,
                                      const AnchorPairIndex& forward);

enum class ScanOutcome { kDone, kCancelled, kLimit };

// More than this many matches in one pass is more than a search can use.
inline constexpr std::uint32_t kMatchLimit = 65535;

// The main scan of one word in one direction over skips [lo, *hi]. In minimum-skip mode each
// match lowers *hi to its skip and the list keeps only the matches at the smallest skip.
ScanOutcome AnchorPairScan(const ScanContext& context, const ScanTarget& target,
                           const AnchorPairIndex& index, std::uint32_t lo, std::uint32_t* hi);

} // namespace tavlon
