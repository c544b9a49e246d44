#include "els/occurrence_scan.h"

#include "base/cpu_features.h"
#include "base/target_clones.h"
#include "els/word_letters.h"

#if TAVLON_AVX512_DISPATCH
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace tavlon {

bool LoadLetterStream(const std::filesystem::path& path, bool translate,
                      const std::array<std::uint8_t, 256>& table, std::uint32_t rangeStart,
                      std::uint32_t rangeEnd, bool cyclic, LetterStream& text) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!file || ec || size > 0xFFFFFFFFull)
        return false;
    text.letters.reset(new std::uint8_t[static_cast<std::size_t>(size) + 1]);
    text.data = text.letters.get();
    text.length = static_cast<std::uint32_t>(size);
    // A position past the end reads as stored code 0.
    text.pastEnd = translate ? table[0] : 0xC0;
    if (size == 0)
        return true;
    // The scans touch no letter before the range start or after the range end (the text's
    // end when cyclic), so a search of one book reads that book alone.
    const std::uint64_t last = size - 1;
    const std::uint64_t from = std::min<std::uint64_t>(rangeStart, last);
    const std::uint64_t to = cyclic || rangeEnd == 0
                                 ? last
                                 : std::min<std::uint64_t>(std::max(rangeEnd, rangeStart), last);
    const std::size_t count = static_cast<std::size_t>(to - from + 1);
    std::uint8_t* begin = text.letters.get() + from;
    if (std::fseek(file.get(), static_cast<long>(from), SEEK_SET) != 0 ||
        std::fread(begin, 1, count, file.get()) != count)
        return false;
    if (translate) {
        for (std::size_t i = 0; i < count; ++i)
            begin[i] = table[begin[i] & 0x7F];
    } else {
        for (std::size_t i = 0; i < count; ++i)
            begin[i] = static_cast<std::uint8_t>(begin[i] | 0xC0);
    }
    return true;
}

namespace {

// Progress is published in blocks: a relaxed store per position would cost more than the
// comparison it counts.
class WorkCounter {
public:
    explicit WorkCounter(const ScanContext& context) : counter_(context.wordDone) {}
    ~WorkCounter() { Publish(); }
    void Add(std::uint32_t n = 1) {
        pending_ += n;
        if (++sincePublished_ == 4096)
            Publish();
    }
    void Publish() {
        // The two passes of a word may count at once, each adding its own share.
        if (counter_ && pending_)
            counter_->fetch_add(pending_, std::memory_order_relaxed);
        pending_ = 0;
        sincePublished_ = 0;
    }

private:
    std::atomic<std::uint32_t>* counter_;
    std::uint32_t pending_ = 0;
    std::uint32_t sincePublished_ = 0;
};

} // namespace

bool FixedSkipScan(const ScanContext& context, const ScanTarget& target, std::uint32_t skip,
                   bool counted) {
    const std::string& word = *target.word;
    const std::uint64_t length = word.size();
    const LetterStream& text = *context.text;
    const std::uint64_t span = (length - 1) * skip;
    const std::uint64_t lastLetter = context.LastLetterBound();
    if (context.rangeStart > context.end || span > lastLetter)
        return false;
    const std::uint64_t lastStart = std::min<std::uint64_t>(context.end, lastLetter - span);
    if (context.rangeStart > lastStart)
        return false;
    if (context.letters && lastLetter < text.Length())
        return FixedSkipBits(context, *context.letters, target, skip, lastStart, counted);
    WorkCounter work(context);
    bool appended = false;
    const auto firstLetter = static_cast<std::uint8_t>(word[0]);
    // The starts are found a block at a time by the library's byte search, and the cancel flag
    // and the progress are looked at once per block.
    constexpr std::uint64_t kBlock = 4096;
    const bool hasText = text.Length() > 0;
    const std::uint64_t inText = hasText ? std::uint64_t(text.Length()) - 1 : 0;
    for (std::uint64_t from = context.rangeStart; from <= lastStart; from += kBlock) {
        if (context.Cancelled())
            break;
        const std::uint64_t to = std::min(lastStart, from + kBlock - 1);
        if (counted)
            work.Add(static_cast<std::uint32_t>(to - from + 1));
        std::uint64_t p = from;
        while (p <= to) {
            if (hasText && p <= inText) {
                // Inside the text: jump to the next first letter.
                const std::uint64_t stop = std::min(to, inText);
                const void* hit = std::memchr(text.Data() + p, firstLetter, stop - p + 1);
                if (!hit) {
                    p = stop + 1;
                    continue;
                }
                p = static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(hit) - text.Data());
            } else if (text.pastEnd != firstLetter) {
                break;
            }
            std::uint64_t k = 1;
            while (k < length && text.At(p + k * skip) == static_cast<std::uint8_t>(word[k]))
                ++k;
            if (k == length) {
                target.list->push_back({static_cast<std::uint32_t>(p), skip, target.reversed,
                                        static_cast<std::uint32_t>(length), target.colour});
                appended = true;
            }
            ++p;
        }
    }
    return appended;
}

std::vector<std::uint32_t> CountLetters(const ScanContext& context) {
    std::vector<std::uint32_t> counts(256, 0);
    const LetterStream& text = *context.text;
    if (context.letters && context.end < text.Length()) {
        // The word's letters are all the counts are asked for.
        for (int letter = 0; letter < 256; ++letter)
            counts[letter] = context.letters->Count(static_cast<std::uint8_t>(letter),
                                                    context.rangeStart, context.end);
        return counts;
    }
    const std::uint64_t inText =
        std::min<std::uint64_t>(std::uint64_t(context.end) + 1, text.Length());
    const std::uint8_t* letters = text.Data();
    for (std::uint64_t p = context.rangeStart; p < inText; ++p)
        ++counts[letters[p]];
    for (std::uint64_t p = std::max<std::uint64_t>(context.rangeStart, inText); p <= context.end;
         ++p)
        ++counts[text.pastEnd];
    return counts;
}

void StridedLetterBits::Free::operator()(std::uint64_t* p) const {
    std::free(p);
}

void StridedLetterBits::Allocate(std::uint64_t from, std::uint64_t to) {
    // The phases hold the bits of positions from..to alone (and three words after them, for
    // windows that run on), zeroed: a search of one book clears that book's share.
    std::uint64_t qLow = 0, qHigh = 0;
    if (from <= to) {
        qLow = offset_ > 0 ? from : textLast_ - to;
        qHigh = offset_ > 0 ? to : textLast_ - from;
    }
    const std::uint64_t firstWord = step_.Divide(qLow).quotient >> 6;
    phaseWords_ = (step_.Divide(qHigh).quotient >> 6) - firstWord + 3;
    words_.reset(static_cast<std::uint64_t*>(std::calloc(step_.Value() * phaseWords_, 8)));
    if (!words_)
        throw std::bad_alloc();
    first_ = firstWord;
    data_ = words_.get() - firstWord;
}

StridedLetterBits::StridedLetterBits(const std::uint64_t* bits, std::uint64_t textLength,
                                     int offset, std::uint64_t from, std::uint64_t to)
    : offset_(offset), step_(static_cast<std::uint64_t>(offset > 0 ? offset : -offset)),
      textLast_(textLength ? textLength - 1 : 0) {
    if (offset == 1) {
        // Phase 0 alone, bit p for position p, the array as long as this layout's: as it is.
        phaseWords_ = textLength / 64 + 3;
        data_ = bits;
        return;
    }
    to = std::min(to, textLast_);
    Allocate(from, textLength ? to : 0);
    if (textLength == 0 || from > to)
        return;
    for (std::uint64_t w = from >> 6; w <= to >> 6; ++w) {
        std::uint64_t mask = bits[w];
        while (mask) {
            const std::uint64_t position =
                (w << 6) + static_cast<std::uint64_t>(__builtin_ctzll(mask));
            mask &= mask - 1;
            if (position >= from && position <= to)
                Mark(position);
        }
    }
}

StridedLetterBits::StridedLetterBits(const LetterStream& text, std::uint8_t letter, int offset,
                                     std::uint64_t from, std::uint64_t to)
    : offset_(offset), step_(static_cast<std::uint64_t>(offset > 0 ? offset : -offset)),
      textLast_(text.Length() ? text.Length() - 1 : 0) {
    const std::uint64_t length = text.Length();
    // Position p is bit (q / step) of phase (q % step), q counted from the start of the text
    // for letters after the anchor and from its end for letters before it.
    if (length == 0 || from > to || from >= length) {
        Allocate(1, 0);
        return;
    }
    Allocate(from, std::min(to, length - 1));
    const std::uint8_t* letters = text.Data();
    const std::uint8_t* p = letters + from;
    const std::uint8_t* const stop = letters + std::min(to, length - 1) + 1;
    while ((p = static_cast<const std::uint8_t*>(std::memchr(p, letter, stop - p)))) {
        Mark(static_cast<std::uint64_t>(p - letters));
        ++p;
    }
}

namespace {

// The index for a word scanned from its letter `first` (the pair first, first + 1).
AnchorPairIndex BuildIndexFor(const ScanContext& context, const std::string& word, int first,
                              const std::vector<std::uint32_t>& counts) {
    AnchorPairIndex index;
    index.first = first;
    const LetterStream& text = *context.text;
    const auto a = static_cast<std::uint8_t>(word[first]);
    const auto b = static_cast<std::uint8_t>(word[first + 1]);
    const std::uint64_t lastLetter = context.LastLetterBound();
    // Inside the text through the library's byte searches; past it (a cyclic range end beyond
    // the text) every position reads the same code.
    const std::uint64_t inText = std::min<std::uint64_t>(lastLetter + 1, text.Length());
    const WordLetters* bits =
        context.letters && lastLetter < text.Length() ? context.letters : nullptr;
    if (bits && context.rangeStart < inText) {
        index.anchors.reserve(counts[a]);
        bits->Positions(a, context.rangeStart, inText - 1, index.anchors);
        index.lastSecond = bits->Last(b, context.rangeStart, inText - 1);
    } else if (context.rangeStart < inText) {
        index.anchors.reserve(counts[a]); // the range's count: all but a cyclic tail
        const std::uint8_t* letters = text.Data();
        const std::uint8_t* const stop = letters + inText;
        for (const std::uint8_t* p = letters + context.rangeStart;
             (p = static_cast<const std::uint8_t*>(std::memchr(p, a, stop - p))); ++p)
            index.anchors.push_back(static_cast<std::uint32_t>(p - letters));
        const void* last = memrchr(letters + context.rangeStart, b, inText - context.rangeStart);
        if (last)
            index.lastSecond = static_cast<const std::uint8_t*>(last) - letters;
    }
    for (std::uint64_t p = std::max<std::uint64_t>(inText, context.rangeStart); p <= lastLetter;
         ++p) {
        if (text.pastEnd == a)
            index.anchors.push_back(static_cast<std::uint32_t>(p));
        if (text.pastEnd == b)
            index.lastSecond = static_cast<std::int64_t>(p);
    }
    // Positions past the end of the text read as one code; if the word holds it, matches can
    // reach past the text and the scan compares letter by letter instead.
    index.bitsUsable = lastLetter < text.Length() ||
                       word.find(static_cast<char>(text.pastEnd)) == std::string::npos;
    if (!index.bitsUsable || text.Length() == 0)
        return index;
    // Only positions where a sequence's letters may stand are marked.
    const std::uint64_t from = context.rangeStart, to = lastLetter;
    auto addFilter = [&](std::uint8_t letter, int offset) {
        if (bits)
            index.filters.emplace_back(bits->Bits(letter), text.Length(), offset, from, to);
        else
            index.filters.emplace_back(text, letter, offset, from, to);
    };
    addFilter(b, 1);
    // The rarest other letters cut the candidates most.
    std::vector<int> others;
    for (int k = 0; k < static_cast<int>(word.size()); ++k)
        if (k != first && k != first + 1)
            others.push_back(k);
    std::stable_sort(others.begin(), others.end(), [&](int x, int y) {
        return counts[static_cast<std::uint8_t>(word[x])] <
               counts[static_cast<std::uint8_t>(word[y])];
    });
    for (std::size_t i = 0; i < others.size() && i < 2; ++i)
        addFilter(static_cast<std::uint8_t>(word[others[i]]), others[i] - first);
    return index;
}

} // namespace

int ChooseAnchorPair(const std::string& word, const std::vector<std::uint32_t>& counts) {
    int first = 0;
    std::uint64_t best = UINT64_MAX;
    for (std::size_t i = 1; i < word.size(); ++i) {
        const std::uint64_t product =
            std::uint64_t(counts[static_cast<std::uint8_t>(word[i - 1])]) *
            counts[static_cast<std::uint8_t>(word[i])];
        if (product < best) {
            best = product;
            first = static_cast<int>(i - 1);
        }
    }
    return first;
}

AnchorPairIndex BuildAnchorPairIndex(const ScanContext& context, const std::string& word,
                                     const std::vector<std::uint32_t>& counts) {
    return BuildIndexFor(context, word, ChooseAnchorPair(word, counts), counts);
}

AnchorPairIndex MirrorAnchorPairIndex(const ScanContext& context, const std::string& word,
                                      int forwardFirst, const std::vector<std::uint32_t>& counts) {
    // The pair (word[i-1], word[i]) read backwards: its first letter is word[i], at index
    // length - i - 1 of the reversed word, and its second word[i-1].
    const int i = forwardFirst + 1;
    const std::string reversed(word.rbegin(), word.rend());
    return BuildIndexFor(context, reversed, static_cast<int>(word.size()) - i - 1, counts);
}

namespace {

// What a scan does with a match: the minimum-skip bookkeeping, the match limit, the list.
class MatchSink {
public:
    MatchSink(const ScanContext& context, const ScanTarget& target, std::uint32_t* hi)
        : context_(context), target_(target), hi_(hi), previousSkip_(*hi) {}
    // False when this match is one too many.
    bool Add(std::uint64_t start, std::uint64_t d) {
        if (context_.minSkipOnly) {
            *hi_ = static_cast<std::uint32_t>(d);
            if (d != previousSkip_)
                target_.list->clear();
            previousSkip_ = d;
        }
        if (++matches_ > kMatchLimit && !target_.drain)
            return false;
        target_.list->push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(d),
                                 target_.reversed, static_cast<std::uint32_t>(target_.word->size()),
                                 target_.colour});
        if (target_.drain && target_.list->size() >= kDrainBatch) {
            (*target_.drain)(*target_.list);
            target_.list->clear();
        }
        return true;
    }

private:
    const ScanContext& context_;
    const ScanTarget& target_;
    std::uint32_t* hi_;
    std::uint64_t previousSkip_; // a pass starts as if its last match had skip hi
    std::uint32_t matches_ = 0;
};

// Letter by letter: every anchor position, every second-letter position within the skips.
ScanOutcome PlainScan(const ScanContext& context, const ScanTarget& target,
                      const AnchorPairIndex& index, std::uint32_t lo, std::uint32_t* hi) {
    const std::string& word = *target.word;
    const std::uint64_t length = word.size();
    const std::uint64_t first = static_cast<std::uint64_t>(index.first);
    const auto firstLetter = static_cast<std::uint8_t>(word[first]);
    const auto secondLetter = static_cast<std::uint8_t>(word[first + 1]);
    const LetterStream& text = *context.text;
    const std::uint64_t rangeStart = context.rangeStart;
    const std::uint64_t end = context.end;
    const std::uint64_t lastLetter = context.LastLetterBound();
    MatchSink sink(context, target, hi);
    WorkCounter work(context);
    for (std::uint64_t r = rangeStart; r <= lastLetter; ++r) {
        if (r <= end) // progress counts the range; a cyclic run past it is extra
            work.Add();
        if (r > end + first * *hi)
            break; // every sequence through r would start after the range
        if (text.At(r) != firstLetter)
            continue;
        if (index.lastSecond < 0 || r + lo > static_cast<std::uint64_t>(index.lastSecond))
            break; // no second letter left to pair with
        if (context.Cancelled())
            return ScanOutcome::kCancelled;
        for (std::uint64_t d = lo; d <= *hi; ++d) {
            if (r + (length - first - 1) * d > lastLetter || r < rangeStart + first * d)
                break;
            if (r - first * d > end)
                continue; // starts after the range; a larger skip starts earlier
            if (text.At(r + d) != secondLetter)
                continue;
            bool match = true;
            for (std::uint64_t k = first + 2; match && k < length; ++k)
                match = text.At(r + (k - first) * d) == static_cast<std::uint8_t>(word[k]);
            for (std::uint64_t k = first; match && k-- > 0;)
                match = text.At(r - (first - k) * d) == static_cast<std::uint8_t>(word[k]);
            if (match && !sink.Add(r - first * d, d))
                return ScanOutcome::kLimit;
        }
    }
    return ScanOutcome::kDone;
}

} // namespace

namespace {

constexpr std::size_t kMaxFilters = 3;

// The blocks of skips where every filter letter stands, with their bits: the loop where a
// full search spends its time. Several blocks are combined at a time; nearly every group is
// empty and is passed over with one test, and the few others are picked out block by block.
// Every block of one filter is shifted by the same amount (the anchor's), so the funnel shift
// of mask() applies to a group at once.
template <std::size_t N> struct FilterWords {
    const std::uint64_t* w[3];
    unsigned s[3];
    FilterWords(const std::uint64_t* const* words, const unsigned* shifts) {
        for (std::size_t f = 0; f < 3; ++f) {
            w[f] = words[f < N ? f : 0];
            s[f] = f < N ? shifts[f] : 0;
        }
    }
    std::uint64_t Mask(std::size_t b) const {
        std::uint64_t bits = ~std::uint64_t(0);
        for (std::size_t f = 0; f < N; ++f)
            bits &= (w[f][b] >> s[f]) | ((w[f][b + 1] << 1) << (63 - s[f]));
        return bits;
    }
};

// Four blocks at a time in a form the compiler can vectorise (AVX2 where the processor has it).
typedef std::uint64_t Words4 __attribute__((vector_size(32)));

template <std::size_t N>
inline std::size_t FilterBlocksBody(const std::uint64_t* const* words, const unsigned* shifts,
                                    std::size_t blocks, CandidateBlock* out) {
    const FilterWords<N> f(words, shifts);
    std::size_t found = 0;
    std::size_t b = 0;
    for (; b + 4 <= blocks; b += 4) {
        Words4 m = ~Words4{};
        for (std::size_t k = 0; k < N; ++k) {
            Words4 lo, hi;
            std::memcpy(&lo, f.w[k] + b, sizeof lo);
            std::memcpy(&hi, f.w[k] + b + 1, sizeof hi);
            m &= (lo >> f.s[k]) | ((hi << 1) << (63 - f.s[k]));
        }
        if ((m[0] | m[1] | m[2] | m[3]) == 0)
            continue;
        for (std::size_t j = 0; j < 4; ++j)
            if (m[j])
                out[found++] = {static_cast<std::uint32_t>(b + j), m[j]};
    }
    for (; b < blocks; ++b)
        if (const std::uint64_t bits = f.Mask(b))
            out[found++] = {static_cast<std::uint32_t>(b), bits};
    return found;
}

// One plain function per filter count: compilers clone plain functions per target, not
// templates.
#define TAVLON_FILTER_BLOCKS(N)                                                                    \
    TAVLON_AVX2_CLONES std::size_t FilterBlocks##N(const std::uint64_t* const* words,              \
                                                   const unsigned* shifts, std::size_t blocks,     \
                                                   CandidateBlock* out) {                          \
        return FilterBlocksBody<N>(words, shifts, blocks, out);                                    \
    }
TAVLON_FILTER_BLOCKS(1)
TAVLON_FILTER_BLOCKS(2)
TAVLON_FILTER_BLOCKS(3)
#undef TAVLON_FILTER_BLOCKS

// Any number of filters, the rarest first: a group is passed over as soon as it is empty.
TAVLON_AVX2_CLONES std::size_t FilterBlocksAny(const std::uint64_t* const* words,
                                               const unsigned* shifts, std::size_t n,
                                               std::size_t blocks, CandidateBlock* out) {
    auto mask = [&](std::size_t b) {
        std::uint64_t bits = ~std::uint64_t(0);
        for (std::size_t k = 0; k < n && bits; ++k)
            bits &= (words[k][b] >> shifts[k]) | ((words[k][b + 1] << 1) << (63 - shifts[k]));
        return bits;
    };
    std::size_t found = 0;
    std::size_t b = 0;
    for (; b + 4 <= blocks; b += 4) {
        Words4 m = ~Words4{};
        for (std::size_t k = 0; k < n; ++k) {
            Words4 lo, hi;
            std::memcpy(&lo, words[k] + b, sizeof lo);
            std::memcpy(&hi, words[k] + b + 1, sizeof hi);
            m &= (lo >> shifts[k]) | ((hi << 1) << (63 - shifts[k]));
            if (k >= 1 && (m[0] | m[1] | m[2] | m[3]) == 0)
                break;
        }
        if ((m[0] | m[1] | m[2] | m[3]) == 0)
            continue;
        for (std::size_t j = 0; j < 4; ++j)
            if (m[j])
                out[found++] = {static_cast<std::uint32_t>(b + j), m[j]};
    }
    for (; b < blocks; ++b)
        if (const std::uint64_t bits = mask(b))
            out[found++] = {static_cast<std::uint32_t>(b), bits};
    return found;
}

#if TAVLON_AVX512_DISPATCH
typedef std::uint64_t Words8 __attribute__((vector_size(64)));

// The blocks b + j of a group whose bit j of nonzero is set, with their bits lanes[j].
inline std::size_t PickBlocks(const std::uint64_t* lanes, unsigned nonzero, std::size_t b,
                              CandidateBlock* out) {
    std::size_t found = 0;
    while (nonzero) {
        const unsigned j = static_cast<unsigned>(__builtin_ctz(nonzero));
        nonzero &= nonzero - 1;
        out[found++] = {static_cast<std::uint32_t>(b + j), lanes[j]};
    }
    return found;
}

__attribute__((target("avx512f"))) std::size_t FilterBlocks512Any(const std::uint64_t* const* words,
                                                                  const unsigned* shifts,
                                                                  std::size_t n, std::size_t blocks,
                                                                  CandidateBlock* out) {
    std::size_t found = 0;
    std::size_t b = 0;
    alignas(64) std::uint64_t lanes[8];
    for (; b + 8 <= blocks; b += 8) {
        Words8 m = ~Words8{};
        unsigned nonzero = 0xFF;
        for (std::size_t k = 0; k < n && nonzero; ++k) {
            Words8 lo, hi;
            std::memcpy(&lo, words[k] + b, sizeof lo);
            std::memcpy(&hi, words[k] + b + 1, sizeof hi);
            m &= (lo >> shifts[k]) | ((hi << 1) << (63 - shifts[k]));
            nonzero =
                _mm512_test_epi64_mask(reinterpret_cast<__m512i>(m), reinterpret_cast<__m512i>(m));
        }
        if (!nonzero)
            continue;
        std::memcpy(lanes, &m, sizeof lanes);
        found += PickBlocks(lanes, nonzero, b, out + found);
    }
    for (; b < blocks; ++b) {
        std::uint64_t bits = ~std::uint64_t(0);
        for (std::size_t k = 0; k < n && bits; ++k)
            bits &= (words[k][b] >> shifts[k]) | ((words[k][b + 1] << 1) << (63 - shifts[k]));
        if (bits)
            out[found++] = {static_cast<std::uint32_t>(b), bits};
    }
    return found;
}

// Eight blocks at a time in one AVX-512 register, and one mask test for the group.
template <std::size_t N>
__attribute__((target("avx512f"))) std::size_t
FilterBlocks512(const std::uint64_t* const* words, const unsigned* shifts, std::size_t blocks,
                CandidateBlock* out) {
    const FilterWords<N> f(words, shifts);
    std::size_t found = 0;
    std::size_t b = 0;
    alignas(64) std::uint64_t lanes[8];
    for (; b + 8 <= blocks; b += 8) {
        Words8 m = ~Words8{};
        for (std::size_t k = 0; k < N; ++k) {
            Words8 lo, hi;
            std::memcpy(&lo, f.w[k] + b, sizeof lo);
            std::memcpy(&hi, f.w[k] + b + 1, sizeof hi);
            m &= (lo >> f.s[k]) | ((hi << 1) << (63 - f.s[k]));
        }
        unsigned nonzero =
            _mm512_test_epi64_mask(reinterpret_cast<__m512i>(m), reinterpret_cast<__m512i>(m));
        if (!nonzero)
            continue;
        std::memcpy(lanes, &m, sizeof lanes);
        found += PickBlocks(lanes, nonzero, b, out + found);
    }
    for (; b < blocks; ++b)
        if (const std::uint64_t bits = f.Mask(b))
            out[found++] = {static_cast<std::uint32_t>(b), bits};
    return found;
}

#endif

} // namespace

namespace {

using FilterBlocksFunction = std::size_t (*)(const std::uint64_t* const*, const unsigned*,
                                             std::size_t, CandidateBlock*);

// The loop for one to three filters, chosen once for a whole scan (FilterBlocks chooses it for
// each call).
FilterBlocksFunction FilterBlocksFor(std::size_t filters) {
#if TAVLON_AVX512_DISPATCH
    if (HasAvx512())
        return filters == 1   ? &FilterBlocks512<1>
               : filters == 2 ? &FilterBlocks512<2>
                              : &FilterBlocks512<3>;
#endif
    return filters == 1 ? &FilterBlocks1 : filters == 2 ? &FilterBlocks2 : &FilterBlocks3;
}

} // namespace

std::size_t FilterBlocks(std::size_t filters, const std::uint64_t* const* words,
                         const unsigned* shifts, std::size_t blocks, CandidateBlock* out) {
    if (filters <= 3)
        return FilterBlocksFor(filters)(words, shifts, blocks, out);
#if TAVLON_AVX512_DISPATCH
    if (HasAvx512())
        return FilterBlocks512Any(words, shifts, filters, blocks, out);
#endif
    return FilterBlocksAny(words, shifts, filters, blocks, out);
}

ScanOutcome AnchorPairScan(const ScanContext& context, const ScanTarget& target,
                           const AnchorPairIndex& index, std::uint32_t lo, std::uint32_t* hi,
                           AnchorSpan span) {
    if (!index.bitsUsable || index.filters.empty())
        return PlainScan(context, target, index, lo, hi);
    const std::size_t spanEnd = std::min(span.end, index.anchors.size());
    const std::size_t spanBegin = std::min(span.begin, spanEnd);
    const std::string& word = *target.word;
    const std::uint64_t length = word.size();
    const std::uint64_t first = static_cast<std::uint64_t>(index.first);
    const LetterStream& text = *context.text;
    const std::uint64_t rangeStart = context.rangeStart;
    const std::uint64_t startLast = context.end; // the last position a sequence may start at
    // Past the text nothing matches (the index checked that), so sequences end inside it.
    const std::uint64_t end = std::min<std::uint64_t>(context.LastLetterBound(), text.Length() - 1);
    const std::uint64_t after = length - first - 1; // steps from the anchor to the last letter
    // The largest skips that reach the last letter and the first are worked out for every
    // anchor: through reciprocals, without a division each.
    const Divisor toLast(after), toFirst(std::max<std::uint64_t>(first, 1));
    MatchSink sink(context, target, hi);
    WorkCounter work(context);
    // Positions before `counted` are counted; this part counts up to countTo.
    std::uint64_t counted = spanBegin == 0 ? rangeStart : index.anchors[spanBegin];
    const std::uint64_t countTo =
        spanEnd == index.anchors.size()
            ? std::uint64_t(context.end) + 1
            : std::min<std::uint64_t>(index.anchors[spanEnd], std::uint64_t(context.end) + 1);
    const std::uint8_t* letters = text.Data();
    std::vector<CandidateBlock> candidates;
    // With a filter for every letter but the anchor (words of up to four letters) a skip that
    // passes the filters spells the word: there is nothing left to compare.
    const bool allFiltered = index.filters.size() + 1 == length;
    const FilterBlocksFunction filterBlocks = FilterBlocksFor(index.filters.size());

    for (std::size_t a = spanBegin; a < spanEnd; ++a) {
        const std::uint64_t r = index.anchors[a];
        // Every position of the range up to the anchor; a cyclic run past it is extra work.
        const std::uint64_t upTo = std::min<std::uint64_t>(r, startLast) + 1;
        if (upTo > counted) {
            work.Add(static_cast<std::uint32_t>(upTo - counted));
            counted = upTo;
        }
        if (r > startLast + first * std::uint64_t(*hi))
            return ScanOutcome::kDone; // this and every later anchor start after the range
        if (index.lastSecond < 0 || r + lo > static_cast<std::uint64_t>(index.lastSecond))
            return ScanOutcome::kDone; // no second letter left to pair with
        if ((a & 63) == 0 && context.Cancelled())
            return ScanOutcome::kCancelled;
        // The largest skip that keeps the first letter in the range and the last by the bound.
        std::uint64_t dMax = toLast.Divide(end - r).quotient;
        if (first > 0)
            dMax = std::min<std::uint64_t>(dMax, toFirst.Divide(r - rangeStart).quotient);
        std::uint64_t dTop = std::min<std::uint64_t>(dMax, *hi);
        // An anchor past the range end (cyclic) needs a skip that reaches back into the range.
        std::uint64_t dLow = lo;
        if (r > startLast)
            dLow = std::max<std::uint64_t>(dLow, (r - startLast + first - 1) / first);
        if (dLow > dTop)
            continue;
        // Bit i of block b stands for the skip dLow + 64 b + i; each filter letter gives its
        // bits for the block from a fixed word pointer and shift.
        const std::uint64_t* words[kMaxFilters];
        unsigned shifts[kMaxFilters];
        for (std::size_t f = 0; f < index.filters.size(); ++f)
            words[f] = index.filters[f].Window(r, dLow, shifts[f]);
        const std::size_t blocks = static_cast<std::size_t>((dTop - dLow) / 64 + 1);
        if (candidates.size() < blocks)
            candidates.resize(blocks);
        const std::size_t found = filterBlocks(words, shifts, blocks, candidates.data());
        for (std::size_t c = 0; c < found; ++c) {
            const std::uint64_t d0 = dLow + 64 * std::uint64_t(candidates[c].block);
            std::uint64_t bits = candidates[c].bits;
            if (dTop - d0 < 63)
                bits &= (std::uint64_t(2) << (dTop - d0)) - 1;
            while (bits) {
                const std::uint64_t d = d0 + static_cast<std::uint64_t>(__builtin_ctzll(bits));
                bits &= bits - 1;
                if (d > *hi)
                    goto nextAnchor; // a minimum-skip match has lowered the last skip
                bool match = true;
                if (!allFiltered) {
                    for (std::uint64_t k = first + 2; match && k < length; ++k)
                        match = letters[r + (k - first) * d] == static_cast<std::uint8_t>(word[k]);
                    for (std::uint64_t k = first; match && k-- > 0;)
                        match = letters[r - (first - k) * d] == static_cast<std::uint8_t>(word[k]);
                }
                if (match && !sink.Add(r - first * d, d))
                    return ScanOutcome::kLimit;
            }
        }
    nextAnchor:;
    }
    if (countTo > counted)
        work.Add(static_cast<std::uint32_t>(countTo - counted));
    return ScanOutcome::kDone;
}

} // namespace tavlon
