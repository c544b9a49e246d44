#pragma once
// The scans that find one word's occurrences in a letter stream held in memory: the
// fixed-skip scan (prescan and exact cache hits) and the anchor-pair scan (the main scan).
// They append to an occurrence list in the order the search defines, count their work in a
// progress counter and stop when asked to.

#include "els/els_result.h"
#include "els/reciprocal_division.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavlon {

class WordLetters;

// The letters of the searched text, already read through the text's letter coding, with the
// code that a position past the end of the text reads as. Positions are those of the whole
// text, but only the part a search reads is filled in (LoadLetterStream): the rest of the
// buffer is never written, so a search of one book costs the pages of that book alone.
// A text held in memory by its caller (SetSearchText) is read where it lies: shared keeps it
// alive for the search and data points into it, with no copy.
struct LetterStream {
    std::unique_ptr<std::uint8_t[]> letters; // owned: a text read from its file
    std::shared_ptr<const std::vector<std::uint8_t>> shared;
    const std::uint8_t* data = nullptr; // letters or shared's bytes
    std::uint32_t length = 0;
    std::uint8_t pastEnd = 0;

    std::uint8_t At(std::uint64_t position) const {
        return position < length ? data[position] : pastEnd;
    }
    std::uint32_t Length() const { return length; }
    const std::uint8_t* Data() const { return data; }
};

// Reads a letter stream file through its letter coding: Hebrew letters as Windows-1255 codes
// (stored code | 0xC0), or an imported text's codes through table when translate is set. Only
// the letters a search of [rangeStart, rangeEnd] can reach are read (rangeEnd 0: the text's
// end; with cyclic, on to the text's end); the others read as code 0, and Length() is the
// whole text's. False when the file cannot be read.
bool LoadLetterStream(const std::filesystem::path& path, bool translate,
                      const std::array<std::uint8_t, 256>& table, std::uint32_t rangeStart,
                      std::uint32_t rangeEnd, bool cyclic, LetterStream& text);

// Shared by the scans of one word: the range, the flags and the counters.
struct ScanContext {
    const LetterStream* text = nullptr;
    std::uint32_t rangeStart = 0;
    std::uint32_t end = 0; // last position of the range, inclusive
    // A sequence always starts in the range. A cyclic search lets it run on past the range
    // end up to the end of the text (it never wraps round to the start); otherwise every
    // letter stays in the range. Both scans keep to this, so the prescan, an exact cache hit
    // and the main scan find the same occurrences.
    bool cyclic = false;
    bool minSkipOnly = false;
    const std::atomic<int>* cancel = nullptr;
    const std::atomic<int>* stop = nullptr;         // ends a pass whose work is not wanted
    std::atomic<std::uint32_t>* wordDone = nullptr; // progress, added to by the scans
    // The word's letters as bits over [rangeStart, LastLetterBound()], when every position a
    // sequence may take is inside the text: the scans then read them instead of the bytes.
    const WordLetters* letters = nullptr;

    // The last position a letter of a sequence may take.
    std::uint64_t LastLetterBound() const {
        if (!cyclic || !text || text->Length() == 0)
            return end;
        return std::max<std::uint64_t>(end, text->Length() - 1);
    }

    bool Cancelled() const {
        return (cancel && cancel->load(std::memory_order_relaxed) != 0) ||
               (stop && stop->load(std::memory_order_relaxed) != 0);
    }
};

// Occurrences of one word appended to its list; reversed = 1 for the backward pass.
struct ScanTarget {
    const std::string* word = nullptr; // the letters as compared (the reversed word backwards)
    std::uint32_t reversed = 0;
    std::uint32_t colour = 0;
    std::vector<Occurrence>* list = nullptr;
    // With a drain the main scan has no match limit: whenever the list holds a batch of
    // matches it is handed to the drain and emptied, so a pass of millions of matches holds
    // only one batch; the caller takes what is left in the list at the end. Full mode only.
    const std::function<void(std::vector<Occurrence>&)>* drain = nullptr;
};

// The matches a drained scan collects before handing them on.
inline constexpr std::size_t kDrainBatch = 4096;

// Every start p in [rangeStart, end] whose sequence p, p + skip, ... ends by LastLetterBound()
// and spells the word. Returns whether it appended anything.
bool FixedSkipScan(const ScanContext& context, const ScanTarget& target, std::uint32_t skip,
                   bool counted);

// Where one letter of the word stands relative to the anchor, as bits over the skips: for
// the letter `offset` places after the anchor (before it when negative), bit d of the window
// of an anchor r is set when position r + offset * d holds that letter. The positions are kept
// in |offset| interleaved bit arrays, so the window of consecutive skips is consecutive bits.
class StridedLetterBits {
public:
    StridedLetterBits() = default;
    // Marks the letter's positions from..to of the text (the search range).
    StridedLetterBits(const LetterStream& text, std::uint8_t letter, int offset, std::uint64_t from,
                      std::uint64_t to);
    // The same from the letter's bits over the whole text (WordLetters), set only over
    // from..to. With offset 1 the bits are already in this order, and are read where they lie:
    // they must outlive this object.
    StridedLetterBits(const std::uint64_t* bits, std::uint64_t textLength, int offset,
                      std::uint64_t from, std::uint64_t to);

    // The words and the shift of the window of anchor r from skip lo: bits b*64 .. b*64+63
    // of the window are Funnel(words + b, shift).
    const std::uint64_t* Window(std::uint64_t r, std::uint64_t lo, unsigned& shift) const {
        const std::uint64_t q = offset_ > 0 ? r : textLast_ - r;
        const QuotientRemainder phase =
            step_.Value() == 1 ? QuotientRemainder{q, 0} : step_.Divide(q);
        const std::uint64_t bit = phase.quotient + lo;
        shift = bit & 63;
        return data_ + phase.remainder * phaseWords_ + (bit >> 6);
    }

    // 64 bits from p[0] and p[1] starting at bit shift (0..63) of p[0].
    static std::uint64_t Funnel(const std::uint64_t* p, unsigned shift) {
        return (p[0] >> shift) | ((p[1] << 1) << (63 - shift));
    }

private:
    struct Free {
        void operator()(std::uint64_t* p) const;
    };
    void Allocate(std::uint64_t from, std::uint64_t to);
    void Mark(std::uint64_t position) {
        const QuotientRemainder phase = step_.Divide(offset_ > 0 ? position : textLast_ - position);
        words_[phase.remainder * phaseWords_ + (phase.quotient >> 6) - first_] |=
            std::uint64_t(1) << (phase.quotient & 63);
    }
    int offset_ = 1;
    Divisor step_{1}; // |offset|: the phases
    std::uint64_t textLast_ = 0;
    std::uint64_t phaseWords_ = 0; // words of one phase
    std::uint64_t first_ = 0;      // the word of each phase that words_ begins at
    // The phases one after the other, each from word first_ of its bits on, zeroed.
    std::unique_ptr<std::uint64_t[], Free> words_;
    // words_ less first_ words (so that word w of a phase is data_[phase * phaseWords_ + w]), or
    // the letter's bits read where they lie.
    const std::uint64_t* data_ = nullptr;
};

// The adjacent pair of the word's letters whose counts in the range multiply to the least,
// where the scan anchors each candidate sequence, and the letters it filters with.
struct AnchorPairIndex {
    int first = 0; // index in the scanned word of the pair's first letter
    // Positions of the pair's first letter, and the last of its second letter, from
    // rangeStart to LastLetterBound(): where a sequence's letters may stand.
    std::vector<std::uint32_t> anchors;
    std::int64_t lastSecond = -1;
    // The pair's second letter and up to two of the rarest other letters, as bits over the
    // skips; a skip goes on to a full comparison only where all of them stand.
    std::vector<StridedLetterBits> filters;
    bool bitsUsable = true; // false when a position past the text could match
};

std::vector<std::uint32_t> CountLetters(const ScanContext& context);
AnchorPairIndex BuildAnchorPairIndex(const ScanContext& context, const std::string& word,
                                     const std::vector<std::uint32_t>& counts);
// Index in the word of the first letter of its anchor pair.
int ChooseAnchorPair(const std::string& word, const std::vector<std::uint32_t>& counts);
// The same pair seen from the reversed word (forwardFirst from ChooseAnchorPair of the word).
AnchorPairIndex MirrorAnchorPairIndex(const ScanContext& context, const std::string& word,
                                      int forwardFirst, const std::vector<std::uint32_t>& counts);

// A block of 64 consecutive bits where every filter has its bit set.
struct CandidateBlock {
    std::uint32_t block;
    std::uint64_t bits;
};

// The blocks 0..blocks-1 of bits where every filter stands: filter f gives block b as the 64
// bits from bit shifts[f] (0..63) of words[f][b], running on into words[f][b + 1]. The words
// must be readable up to words[f][blocks]. Writes the blocks with any bit left, in order, to out
// (room for blocks entries) and returns how many. Filters are best given rarest first.
std::size_t FilterBlocks(std::size_t filters, const std::uint64_t* const* words,
                         const unsigned* shifts, std::size_t blocks, CandidateBlock* out);

enum class ScanOutcome { kDone, kCancelled, kLimit };

// More than this many matches in one pass is more than a search can use.
inline constexpr std::uint32_t kMatchLimit = 65535;

// A part of a pass: the anchors [begin, end) of its index. A pass split into consecutive parts
// finds, part after part, the matches the whole pass finds, in the same order; each part
// counts the progress of the positions from its first anchor to the next part's.
struct AnchorSpan {
    std::size_t begin = 0;
    std::size_t end = static_cast<std::size_t>(-1);
};

// The main scan of one word in one direction over skips [lo, *hi]. In minimum-skip mode each
// match lowers *hi to its skip and the list keeps only the matches at the smallest skip.
// A span other than the whole pass is for full mode over the bits (index.bitsUsable).
ScanOutcome AnchorPairScan(const ScanContext& context, const ScanTarget& target,
                           const AnchorPairIndex& index, std::uint32_t lo, std::uint32_t* hi,
                           AnchorSpan span = {});

} // namespace tavlon
