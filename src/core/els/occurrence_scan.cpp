#include "els/occurrence_scan.h"

#include <algorithm>

namespace tavlon {

namespace {

// Progress is published in blocks: a relaxed store per position would cost more than the
// comparison it counts.
class WorkCounter {
public:
    explicit WorkCounter(const ScanContext& context)
        : counter_(context.wordDone),
          value_(counter_ ? counter_->load(std::memory_order_relaxed) : 0) {}
    ~WorkCounter() { Publish(); }
    void Add(std::uint32_t n = 1) {
        value_ += n;
        if (++sincePublished_ == 4096)
            Publish();
    }
    void Publish() {
        if (counter_)
            counter_->store(value_, std::memory_order_relaxed);
        sincePublished_ = 0;
    }

private:
    std::atomic<std::uint32_t>* counter_;
    std::uint32_t value_;
    std::uint32_t sincePublished_ = 0;
};

} // namespace

bool FixedSkipScan(const ScanContext& context, const ScanTarget& target, std::uint32_t skip,
                   bool counted) {
    const std::string& word = *target.word;
    const std::uint64_t length = word.size();
    const LetterStream& text = *context.text;
    const std::uint64_t span = (length - 1) * skip;
    WorkCounter work(context);
    bool appended = false;
    for (std::uint64_t p = context.rangeStart;; ++p) {
        if (context.cyclic ? p > context.end : p + span > context.end)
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

namespace {
std::vector<std::uint32_t> PositionsOf(const ScanContext& context, std::uint8_t letter,
                                       std::uint32_t count) {
    std::vector<std::uint32_t> positions;
    positions.reserve(count);
    const LetterStream& text = *context.text;
    for (std::uint64_t p = context.rangeStart; p <= context.end; ++p)
        if (text.At(p) == letter)
            positions.push_back(static_cast<std::uint32_t>(p));
    return positions;
}
} // namespace

AnchorPairIndex BuildAnchorPairIndex(const ScanContext& context, const std::string& word,
                                     const std::vector<std::uint32_t>& counts) {
    AnchorPairIndex index;
    std::uint64_t best = UINT64_MAX;
    for (std::size_t i = 1; i < word.size(); ++i) {
        const std::uint64_t product =
            std::uint64_t(counts[static_cast<std::uint8_t>(word[i - 1])]) *
            counts[static_cast<std::uint8_t>(word[i])];
        if (product < best) {
            best = product;
            index.first = static_cast<int>(i - 1);
        }
    }
    const auto second = static_cast<std::uint8_t>(word[index.first + 1]);
    index.positions = PositionsOf(context, second, counts[second]);
    return index;
}

AnchorPairIndex MirrorAnchorPairIndex(const ScanContext& context, const std::string& word,
                                      const AnchorPairIndex& forward) {
    // The pair (word[i-1], word[i]) read backwards: its first letter is word[i] at index
    // length - i - 1 of the reversed word, its second word[i-1].
    const int i = forward.first + 1;
    AnchorPairIndex mirrored;
    mirrored.first = static_cast<int>(word.size()) - i - 1;
    const auto second = static_cast<std::uint8_t>(word[i - 1]);
    std::uint32_t count = 0;
    for (std::uint64_t p = context.rangeStart; p <= context.end; ++p)
        count += context.text->At(p) == second;
    mirrored.positions = PositionsOf(context, second, count);
    return mirrored;
}

ScanOutcome AnchorPairScan(const ScanContext& context, const ScanTarget& target,
                           const AnchorPairIndex& index, std::uint32_t lo, std::uint32_t* hi) {
    const std::string& word = *target.word;
    const std::uint64_t length = word.size();
    const std::uint64_t first = static_cast<std::uint64_t>(index.first);
    const auto firstLetter = static_cast<std::uint8_t>(word[first]);
    const std::vector<std::uint32_t>& list = index.positions;
    const LetterStream& text = *context.text;
    const std::uint64_t rangeStart = context.rangeStart;
    const std::uint64_t end = context.end;
    std::vector<Occurrence>& out = *target.list;

    std::uint64_t previousSkip = *hi; // a pass starts as if its last match had skip hi
    std::uint32_t matches = 0;
    WorkCounter work(context);

    // The cursor: the first entry at least rangeStart + lo.
    std::size_t cursor =
        std::lower_bound(list.begin(), list.end(), rangeStart + lo) - list.begin();
    for (std::uint64_t r = rangeStart; r <= end; ++r) {
        work.Add();
        if (text.At(r) != firstLetter)
            continue;
        while (cursor < list.size() && list[cursor] < r + lo)
            ++cursor;
        if (cursor == list.size())
            break;
        if (context.Cancelled())
            return ScanOutcome::kCancelled;
        for (std::size_t j = cursor; j < list.size(); ++j) {
            const std::uint64_t d = list[j] - r;
            if (d > *hi)
                break;
            // Later entries only lengthen the sequence: both ends must stay in the range.
            if (r + (length - first - 1) * d > end || r < rangeStart + first * d)
                break;
            bool match = true;
            for (std::uint64_t k = first + 2; match && k < length; ++k)
                match = text.At(r + (k - first) * d) == static_cast<std::uint8_t>(word[k]);
            for (std::uint64_t k = first; match && k-- > 0;)
                match = text.At(r - (first - k) * d) == static_cast<std::uint8_t>(word[k]);
            if (!match)
                continue;
            if (context.minSkipOnly) {
                *hi = static_cast<std::uint32_t>(d);
                if (d != previousSkip)
                    out.clear();
                previousSkip = d;
            }
            if (++matches > kMatchLimit)
                return ScanOutcome::kLimit;
            out.push_back({static_cast<std::uint32_t>(r - first * d), static_cast<std::uint32_t>(d),
                           target.reversed, static_cast<std::uint32_t>(length), target.colour});
        }
    }
    return ScanOutcome::kDone;
}

} // namespace tavlon
