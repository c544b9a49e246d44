#include "els/occurrence_scan.h"

#include "base/target_clones.h"

#include <algorithm>

namespace tavlon {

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
    WorkCounter work(context);
    bool appended = false;
    for (std::uint64_t p = context.rangeStart; p <= context.end; ++p) {
        if (p + span > lastLetter)
            break;
        if (context.Cancelled())
            break;
        if (counted)
            work.Add();
        std::uint64_t k = 0;
        while (k < length && text.At(p + k * skip) == static_cast<std::uint8_t>(word[k]))
            ++k;
        if (k == length) {
            target.list->push_back({static_cast<std::uint32_t>(p), skip, target.reversed,
                                    static_cast<std::uint32_t>(length), target.colour});
            appended = true;
        }
    }
    return appended;
}

std::vector<std::uint32_t> CountLetters(const ScanContext& context) {
    std::vector<std::uint32_t> counts(256, 0);
    const LetterStream& text = *context.text;
    for (std::uint64_t p = context.rangeStart; p <= context.end; ++p)
        ++counts[text.At(p)];
    return counts;
}

StridedLetterBits::StridedLetterBits(const LetterStream& text, std::uint8_t letter, int offset,
                                     std::uint64_t from, std::uint64_t to)
    : offset_(offset), step_(static_cast<std::uint64_t>(offset > 0 ? offset : -offset)),
      textLast_(text.Length() ? text.Length() - 1 : 0) {
    const std::uint64_t length = text.Length();
    const std::uint64_t perPhase = length / step_ + 1;
    phases_.assign(step_, std::vector<std::uint64_t>(perPhase / 64 + 3, 0));
    // Position p is bit (q / step) of phase (q % step), q counted from the start of the text
    // for letters after the anchor and from its end for letters before it.
    for (std::uint64_t p = from; p <= to && p < length; ++p) {
        if (text.letters[p] != letter)
            continue;
        const std::uint64_t q = offset > 0 ? p : textLast_ - p;
        const std::uint64_t i = q / step_;
        phases_[q % step_][i >> 6] |= std::uint64_t(1) << (i & 63);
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
    for (std::uint64_t p = context.rangeStart; p <= lastLetter; ++p) {
        const std::uint8_t letter = text.At(p);
        if (letter == a)
            index.anchors.push_back(static_cast<std::uint32_t>(p));
        if (letter == b)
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
    index.filters.emplace_back(text, b, 1, from, to);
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
        index.filters.emplace_back(text, static_cast<std::uint8_t>(word[others[i]]),
                                   others[i] - first, from, to);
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
        if (++matches_ > kMatchLimit)
            return false;
        target_.list->push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(d),
                                 target_.reversed, static_cast<std::uint32_t>(target_.word->size()),
                                 target_.colour});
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

struct CandidateBlock {
    std::uint32_t block;
    std::uint64_t bits;
};

// The blocks of skips where every filter letter stands, with their bits: the loop where a
// full search spends its time. The masks are computed in a loop the compiler can vectorise
// (with AVX2 where the processor has it), then the few non-empty blocks are picked out.
template <std::size_t N>
inline void BlockMasksBody(const std::uint64_t* const* words, const unsigned* shifts,
                           std::size_t blocks, std::uint64_t* masks) {
    const std::uint64_t* w0 = words[0];
    const std::uint64_t* w1 = N > 1 ? words[1] : words[0];
    const std::uint64_t* w2 = N > 2 ? words[2] : words[0];
    const unsigned s0 = shifts[0], s1 = N > 1 ? shifts[1] : 0, s2 = N > 2 ? shifts[2] : 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        std::uint64_t bits = (w0[b] >> s0) | ((w0[b + 1] << 1) << (63 - s0));
        if (N > 1)
            bits &= (w1[b] >> s1) | ((w1[b + 1] << 1) << (63 - s1));
        if (N > 2)
            bits &= (w2[b] >> s2) | ((w2[b + 1] << 1) << (63 - s2));
        masks[b] = bits;
    }
}

// One plain function per filter count: compilers clone plain functions per target, not
// templates.
#define TAVLON_BLOCK_MASKS(N)                                                                      \
    TAVLON_AVX2_CLONES void BlockMasks##N(const std::uint64_t* const* words,                       \
                                          const unsigned* shifts, std::size_t blocks,              \
                                          std::uint64_t* masks) {                                  \
        BlockMasksBody<N>(words, shifts, blocks, masks);                                           \
    }
TAVLON_BLOCK_MASKS(1)
TAVLON_BLOCK_MASKS(2)
TAVLON_BLOCK_MASKS(3)
#undef TAVLON_BLOCK_MASKS

void BlockMasks(std::size_t n, const std::uint64_t* const* words, const unsigned* shifts,
                std::size_t blocks, std::uint64_t* masks) {
    if (n == 1)
        BlockMasks1(words, shifts, blocks, masks);
    else if (n == 2)
        BlockMasks2(words, shifts, blocks, masks);
    else
        BlockMasks3(words, shifts, blocks, masks);
}

template <std::size_t N>
std::size_t FilterBlocksOf(const std::uint64_t* const* words, const unsigned* shifts,
                           std::size_t blocks, CandidateBlock* out, std::uint64_t* masks) {
    BlockMasks(N, words, shifts, blocks, masks);
    std::size_t found = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        out[found] = {static_cast<std::uint32_t>(b), masks[b]};
        found += masks[b] != 0;
    }
    return found;
}

std::size_t FilterBlocks(std::size_t filters, const std::uint64_t* const* words,
                         const unsigned* shifts, std::size_t blocks, CandidateBlock* out,
                         std::uint64_t* masks) {
    switch (filters) {
    case 1:
        return FilterBlocksOf<1>(words, shifts, blocks, out, masks);
    case 2:
        return FilterBlocksOf<2>(words, shifts, blocks, out, masks);
    default:
        return FilterBlocksOf<3>(words, shifts, blocks, out, masks);
    }
}

} // namespace

ScanOutcome AnchorPairScan(const ScanContext& context, const ScanTarget& target,
                           const AnchorPairIndex& index, std::uint32_t lo, std::uint32_t* hi) {
    if (!index.bitsUsable || index.filters.empty())
        return PlainScan(context, target, index, lo, hi);
    const std::string& word = *target.word;
    const std::uint64_t length = word.size();
    const std::uint64_t first = static_cast<std::uint64_t>(index.first);
    const LetterStream& text = *context.text;
    const std::uint64_t rangeStart = context.rangeStart;
    const std::uint64_t startLast = context.end; // the last position a sequence may start at
    // Past the text nothing matches (the index checked that), so sequences end inside it.
    const std::uint64_t end = std::min<std::uint64_t>(context.LastLetterBound(), text.Length() - 1);
    const std::uint64_t after = length - first - 1; // steps from the anchor to the last letter
    MatchSink sink(context, target, hi);
    WorkCounter work(context);
    std::uint64_t counted = rangeStart; // positions before this one are counted
    const std::uint8_t* letters = text.letters.data();
    std::vector<CandidateBlock> candidates;
    std::vector<std::uint64_t> masks;

    for (const std::uint32_t anchor : index.anchors) {
        const std::uint64_t r = anchor;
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
        if (context.Cancelled())
            return ScanOutcome::kCancelled;
        // The largest skip that keeps the first letter in the range and the last by the bound.
        std::uint64_t dMax = (end - r) / after;
        if (first > 0)
            dMax = std::min<std::uint64_t>(dMax, (r - rangeStart) / first);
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
        if (candidates.size() < blocks) {
            candidates.resize(blocks);
            masks.resize(blocks);
        }
        const std::size_t found = FilterBlocks(index.filters.size(), words, shifts, blocks,
                                               candidates.data(), masks.data());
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
                for (std::uint64_t k = first + 2; match && k < length; ++k)
                    match = letters[r + (k - first) * d] == static_cast<std::uint8_t>(word[k]);
                for (std::uint64_t k = first; match && k-- > 0;)
                    match = letters[r - (first - k) * d] == static_cast<std::uint8_t>(word[k]);
                if (match && !sink.Add(r - first * d, d))
                    return ScanOutcome::kLimit;
            }
        }
    nextAnchor:;
    }
    if (std::uint64_t(context.end) + 1 > counted)
        work.Add(static_cast<std::uint32_t>(context.end + 1 - counted));
    return ScanOutcome::kDone;
}

} // namespace tavlon
