/*
 * Builds one bitmap per distinct letter of a search word over the search range, where bit p marks
 * that position p holds the letter, and answers position, count and last-position queries by
 * masking and popcounting 64-bit words. The constructor fills every bitmap in one pass per letter,
 * and Bits() returns a pointer rebased so that absolute word numbers index it directly.
 * FixedSkipBits reads those pointers, shifted per letter, to test 64 starts at once. KeepOnly may
 * later release letters, after which their queries find nothing. MakeWordLetters decides from a
 * scan context whether the bitmaps can be built at all.
 */
#include "els/word_letters.h"

#include "base/target_clones.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavlon {

namespace {

// Bit i of the result is set when p[i] == letter, for 64 bytes.
std::uint64_t MatchMask64(const std::uint8_t* p, std::uint8_t letter) {
#if defined(__SSE2__)
    // Every byte of splat is the letter, so each 16-byte compare sets equal bytes to 0xFF, and
    // movemask gathers one bit per byte.
    const __m128i splat = _mm_set1_epi8(static_cast<char>(letter));
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const auto bits =
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, splat)));
        // Chunk i supplies bits 16*i to 16*i+15, so four chunks cover the 64 bytes.
        mask |= std::uint64_t(bits & 0xFFFF) << (16 * i);
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i)
        mask |= std::uint64_t(p[i] == letter) << i;
    return mask;
#endif
}

// Bits from..to (inclusive) of a 64-bit word starting at bit base.
std::uint64_t RangeMask(std::uint64_t base, std::uint64_t from, std::uint64_t to) {
    // Example: base 64, from 70, to 200 keeps bits 6..63; base 192 with the same range keeps bits
    // 0..8. A bound lying outside the word leaves that side whole.
    std::uint64_t mask = ~std::uint64_t(0);
    if (from > base)
        mask &= ~std::uint64_t(0) << (from - base);
    if (to < base + 63)
        mask &= ~std::uint64_t(0) >> (63 - (to - base));
    return mask;
}

// The set bits of words[0..n).
TAVLON_POPCNT_CLONES std::uint64_t CountSetBits(const std::uint64_t* words, std::size_t n) {
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < n; ++i)
        count += static_cast<std::uint64_t>(__builtin_popcountll(words[i]));
    return count;
}

} // namespace

void WordLetters::Free::operator()(std::uint64_t* p) const {
    std::free(p);
}

WordLetters::WordLetters(const LetterStream& text, const std::string& word, std::uint64_t from,
                         std::uint64_t to)
    : from_(from), to_(to) {
    // -1 marks a letter the word does not hold; distinct letters take slots in order of first
    // appearance, so a repeated letter shares one bitmap.
    slot_.fill(-1);
    std::vector<std::uint8_t> distinct;
    for (const char c : word) {
        const auto letter = static_cast<std::uint8_t>(c);
        if (slot_[letter] < 0) {
            slot_[letter] = static_cast<std::int16_t>(distinct.size());
            distinct.push_back(letter);
        }
    }
    totals_.assign(distinct.size(), 0);
    // An empty text or range leaves from_ above to_, so every query clamps to an empty span, and
    // no bitmap is allocated, so Bits() returns nullptr.
    if (text.Length() == 0 || from > to) {
        from_ = 1;
        to_ = 0; // nothing marked, nothing to read
        return;
    }
    // to is clipped to the text's last position so no read goes past the text.
    to = std::min<std::uint64_t>(to, text.Length() - 1);
    to_ = to;
    // Only the words of the range are kept (a search of Genesis in the whole Tanach marks
    // Genesis alone), every one of them written below, and two more after them, zeroed, for
    // windows that run on past the range's last word.
    const std::uint64_t firstWord = from >> 6, lastWord = to >> 6;
    first_ = firstWord;
    // Example: from 100, to 300 gives words 1 to 4 plus two zero words, six in all.
    const std::uint64_t words = lastWord - firstWord + 3;
    const std::uint8_t* letters = text.Data();
    for (std::size_t d = 0; d < distinct.size(); ++d) {
        bits_.emplace_back(static_cast<std::uint64_t*>(std::malloc(words * 8)));
        if (!bits_.back())
            throw std::bad_alloc();
        // Rebased so that bits[w] is absolute word w; only words firstWord to lastWord + 2 exist.
        std::uint64_t* bits = bits_.back().get() - firstWord;
        const std::uint8_t letter = distinct[d];
        for (std::uint64_t w = firstWord; w <= lastWord; ++w) {
            const std::uint64_t base = w << 6;
            std::uint64_t mask;
            // In the example, words 2 and 3 (positions 128 to 255) lie wholly in range and take
            // the 64-byte compare; words 1 and 4 are partial.
            if (base >= from && base + 63 <= to) {
                mask = MatchMask64(letters + base, letter);
            } else {
                // The ends of the range, a byte at a time: no read outside it.
                mask = 0;
                const std::uint64_t lo = std::max(base, from), hi = std::min(base + 63, to);
                for (std::uint64_t p = lo; p <= hi; ++p)
                    mask |= std::uint64_t(letters[p] == letter) << (p - base);
            }
            bits[w] = mask;
        }
        // The two trailing words are zero so that a window shifted past the range's end reads no
        // letters there.
        bits[lastWord + 1] = bits[lastWord + 2] = 0;
        totals_[d] =
            static_cast<std::uint32_t>(CountSetBits(bits + firstWord, lastWord - firstWord + 1));
    }
}

const std::uint64_t* WordLetters::Bits(std::uint8_t letter) const {
    // bits_ is empty when the constructor found no range to mark.
    if (slot_[letter] < 0 || bits_.empty())
        return nullptr;
    const std::uint64_t* kept = bits_[static_cast<std::size_t>(slot_[letter])].get();
    // A slot released by KeepOnly holds a null pointer.
    return kept ? kept - first_ : nullptr;
}

void WordLetters::KeepOnly(const std::vector<std::uint8_t>& kept) {
    for (int letter = 0; letter < 256; ++letter) {
        // Letters the word lacks are skipped, and kept letters stay; clearing the slot as well
        // makes Bits() nullptr and Total() 0 for each released letter.
        if (slot_[letter] < 0 ||
            std::find(kept.begin(), kept.end(), std::uint8_t(letter)) != kept.end())
            continue;
        bits_[static_cast<std::size_t>(slot_[letter])].reset();
        slot_[letter] = -1;
    }
}

void WordLetters::Positions(std::uint8_t letter, std::uint64_t from, std::uint64_t to,
                            std::vector<std::uint32_t>& out) const {
    const std::uint64_t* bits = Bits(letter);
    // Queries are clamped to the marked range, since no bits exist outside it.
    from = std::max(from, from_);
    to = std::min(to, to_);
    if (!bits || from > to)
        return;
    for (std::uint64_t w = from >> 6; w <= to >> 6; ++w) {
        std::uint64_t mask = bits[w] & RangeMask(w << 6, from, to);
        // ctz yields the lowest set bit, so positions come out rising; mask &= mask - 1 then
        // clears that bit.
        while (mask) {
            out.push_back(static_cast<std::uint32_t>((w << 6) + __builtin_ctzll(mask)));
            mask &= mask - 1;
        }
    }
}

std::uint32_t WordLetters::Count(std::uint8_t letter, std::uint64_t from, std::uint64_t to) const {
    const std::uint64_t* bits = Bits(letter);
    from = std::max(from, from_);
    to = std::min(to, to_);
    if (!bits || from > to)
        return 0;
    const std::uint64_t first = from >> 6, last = to >> 6;
    // The end words through their masks, the ones between whole.
    std::uint64_t count = static_cast<std::uint64_t>(
        __builtin_popcountll(bits[first] & RangeMask(first << 6, from, to)));
    // With from 70 and to 200, the count is word 1 masked to bits 6..63, plus word 2 whole, plus
    // word 3 masked to bits 0..8; when both ends fall in one word, only the first term counts.
    if (last > first)
        count += CountSetBits(bits + first + 1, last - first - 1) +
                 static_cast<std::uint64_t>(
                     __builtin_popcountll(bits[last] & RangeMask(last << 6, from, to)));
    return static_cast<std::uint32_t>(count);
}

std::int64_t WordLetters::Last(std::uint8_t letter, std::uint64_t from, std::uint64_t to) const {
    const std::uint64_t* bits = Bits(letter);
    from = std::max(from, from_);
    to = std::min(to, to_);
    if (!bits || from > to)
        return -1;
    // Walks the words downwards; the post-decrement test reaches word 0 without the unsigned
    // counter wrapping below it.
    for (std::uint64_t w = (to >> 6) + 1; w-- > (from >> 6);) {
        const std::uint64_t mask = bits[w] & RangeMask(w << 6, from, to);
        // 63 - clz is the highest set bit, which is the last matching position in this word.
        if (mask)
            return static_cast<std::int64_t>((w << 6) + 63 - __builtin_clzll(mask));
    }
    return -1;
}

std::unique_ptr<WordLetters> MakeWordLetters(const ScanContext& context, const std::string& word) {
    const LetterStream& text = *context.text;
    const std::uint64_t lastLetter = context.LastLetterBound();
    // Bitmaps cover only [rangeStart, LastLetterBound()], so a bound at or past the text's length
    // means some read would fall past the text, and no bitmaps are made.
    if (text.Length() == 0 || lastLetter >= text.Length() || context.rangeStart > context.end)
        return nullptr;
    return std::make_unique<WordLetters>(text, word, context.rangeStart, lastLetter);
}

bool FixedSkipBits(const ScanContext& context, const WordLetters& letters, const ScanTarget& target,
                   std::uint32_t skip, std::uint64_t lastStart, bool counted) {
    const std::string& word = *target.word;
    const std::size_t length = word.size();
    // Per letter of the word: the bits, and where its letter of a start p lies: p + k * skip,
    // that is a whole-word step and a shift.
    // The rarest letters first: most groups of 64 starts are ruled out after one or two.
    std::vector<std::size_t> order(length);
    for (std::size_t k = 0; k < length; ++k)
        order[k] = k;
    // The stable sort by each letter's total in the range keeps word order among letters that are
    // equally common.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return letters.Total(static_cast<std::uint8_t>(word[x])) <
               letters.Total(static_cast<std::uint8_t>(word[y]));
    });
    std::vector<const std::uint64_t*> bits(length);
    std::vector<unsigned> shifts(length);
    for (std::size_t i = 0; i < length; ++i) {
        const std::size_t k = order[i];
        // Example: skip 100 and letter index 2 give step 200, so the pointer moves 3 words and the
        // shift is 8.
        const std::uint64_t step = std::uint64_t(k) * skip;
        bits[i] = letters.Bits(static_cast<std::uint8_t>(word[k]));
        // A letter whose bitmap was released gives nothing to test, so no start is appended.
        if (!bits[i])
            return false;
        bits[i] += step >> 6;
        shifts[i] = static_cast<unsigned>(step & 63);
    }
    bool appended = false;
    const std::uint64_t from = context.rangeStart;
    // Progress is added only for a counted scan.
    std::atomic<std::uint32_t>* done = counted ? context.wordDone : nullptr;
    constexpr std::uint64_t kBlockWords = 64; // 4096 starts between looks at the cancel flag
    std::vector<const std::uint64_t*> words(length);
    CandidateBlock candidates[kBlockWords];
    // Blocks of 64 words begin at rangeStart's word, and the cancel flag is read once per block.
    for (std::uint64_t w0 = from >> 6; w0 <= lastStart >> 6; w0 += kBlockWords) {
        if (context.Cancelled())
            break;
        // wEnd is one past the block's last word, capped at the word that holds lastStart.
        const std::uint64_t wEnd = std::min((lastStart >> 6) + 1, w0 + kBlockWords);
        for (std::size_t k = 0; k < length; ++k)
            words[k] = bits[k] + w0;
        // FilterBlocks gets each letter's word pointer at this block and its shift; each candidate
        // it returns carries a block offset and a bit mask.
        const std::size_t found =
            FilterBlocks(length, words.data(), shifts.data(), wEnd - w0, candidates);
        for (std::size_t c = 0; c < found; ++c) {
            const std::uint64_t w = w0 + candidates[c].block;
            // Clips the candidate bits to starts from rangeStart to lastStart, because the block's
            // end words may reach outside them.
            std::uint64_t mask = candidates[c].bits & RangeMask(w << 6, from, lastStart);
            while (mask) {
                const std::uint64_t p =
                    (w << 6) + static_cast<std::uint64_t>(__builtin_ctzll(mask));
                mask &= mask - 1;
                target.list->push_back({static_cast<std::uint32_t>(p), skip, target.reversed,
                                        static_cast<std::uint32_t>(length), target.colour});
                appended = true;
            }
        }
        if (done) {
            const std::uint64_t blockFrom = std::max(from, w0 << 6);
            // Counts only the starts this block covered: with rangeStart 100 and lastStart 5000,
            // the first block spans words 1 to 64 and adds 4159 - 100 + 1 = 4060.
            const std::uint64_t blockTo = std::min(lastStart, (wEnd << 6) - 1);
            done->fetch_add(static_cast<std::uint32_t>(blockTo - blockFrom + 1),
                            std::memory_order_relaxed);
        }
    }
    return appended;
}

} // namespace tavlon
