#include "els/every_occurrence.h"

#include "base/background_task.h"
#include "base/core_tasks.h"
#include "els/occurrence_scan.h"
#include "els/one_word_result.h"
#include "els/word_letters.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace tavlon {

namespace {

// One pass of the word: its target and index.
struct Pass {
    const std::string* letters;
    AnchorPairIndex index;
};

// The one-word results of a part, written in place into the results of earlier parts (their
// strings and lists keep their storage).
class ResultBatch {
public:
    void Clear() { used_ = 0; }
    // The next result to fill; Keep() keeps it.
    ElsResult& Next() {
        if (used_ == results_.size())
            results_.emplace_back();
        return results_[used_];
    }
    void Keep() { ++used_; }
    std::size_t Size() const { return used_; }
    const ElsResult& operator[](std::size_t i) const { return results_[i]; }

private:
    std::vector<ElsResult> results_;
    std::size_t used_ = 0;
};

bool Cancelled(const std::atomic<int>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed) != 0;
}

// The passes one after the other on this thread, each batch of matches made into results and
// handed on as the scan fills it.
int SearchInOrder(const ScanContext& context, const SearchParams& params, const SearchWord& word,
                  std::vector<Pass>& passes, std::uint32_t lo, std::uint32_t hi,
                  const std::atomic<int>* cancel,
                  const std::function<void(const ElsResult&)>& onResult) {
    bool anyResult = false;
    bool cancelled = false;
    ElsResult result;
    // Each match becomes the result a one-word search reports for it.
    auto combine = [&](std::vector<Occurrence>& batch) {
        cancelled = cancelled || Cancelled(cancel);
        for (std::size_t k = 0; k < batch.size() && !cancelled; ++k)
            if (OneWordResult(batch[k], params.maxHeight, params.locator, result)) {
                anyResult = true;
                onResult(result);
            }
    };
    const std::function<void(std::vector<Occurrence>&)> drain = combine;
    std::vector<Occurrence> list;
    for (std::size_t p = 0; p < passes.size() && !cancelled; ++p) {
        const ScanTarget target{passes[p].letters, static_cast<std::uint32_t>(p), word.colour,
                                &list, &drain};
        std::uint32_t top = hi;
        if (lo <= hi &&
            AnchorPairScan(context, target, passes[p].index, lo, &top) == ScanOutcome::kCancelled)
            cancelled = true;
        combine(list);
        list.clear();
    }
    if (cancelled || context.Cancelled())
        return kSearchCancelled;
    return anyResult ? kSearchHasResults : kSearchNoResults;
}

// The same work as SearchInOrder, cut into parts of a few anchors each. Producers on the other
// cores scan parts and make their matches into results; this thread hands the parts' results on in
// part order, so onResult sees what SearchInOrder would have shown it, in the same order, while the
// next parts are being found. A producer runs at most `window` parts ahead of the handing on, which
// keeps the memory flat however many occurrences there are.
int SearchInParts(const ScanContext& context, const SearchParams& params, const SearchWord& word,
                  std::vector<Pass>& passes, std::uint32_t lo, std::uint32_t hi, unsigned producers,
                  const std::atomic<int>* cancel,
                  const std::function<void(const ElsResult&)>& onResult) {
    struct Part {
        std::size_t pass;
        AnchorSpan span;
    };
    constexpr std::size_t kAnchorsPerPart = 64;
    std::vector<Part> parts;
    for (std::size_t p = 0; p < passes.size(); ++p)
        for (std::size_t begin = 0; begin < passes[p].index.anchors.size();
             begin += kAnchorsPerPart)
            parts.push_back({p, {begin, begin + kAnchorsPerPart}});

    struct Slot {
        ResultBatch results;
        int code = kSearchNoResults;
        bool ready = false;
    };
    const std::size_t window = 4 * std::size_t(producers);
    std::vector<Slot> slots(window);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t handedOn = 0; // parts whose results onResult has had
    std::atomic<std::size_t> next{0};
    std::atomic<int> stop{0};
    std::exception_ptr failure;

    auto produce = [&] {
        std::vector<Occurrence> list;
        for (std::size_t i; (i = next.fetch_add(1)) < parts.size();) {
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stop.load() || i < handedOn + window; });
                if (stop.load())
                    return;
            }
            Slot& slot = slots[i % window];
            slot.results.Clear();
            bool any = false, cancelled = false;
            auto combine = [&](std::vector<Occurrence>& batch) {
                cancelled = cancelled || Cancelled(cancel);
                for (std::size_t k = 0; k < batch.size() && !cancelled; ++k)
                    if (OneWordResult(batch[k], params.maxHeight, params.locator,
                                      slot.results.Next())) {
                        slot.results.Keep();
                        any = true;
                    }
            };
            const std::function<void(std::vector<Occurrence>&)> drain = combine;
            const Part& part = parts[i];
            const ScanTarget target{passes[part.pass].letters,
                                    static_cast<std::uint32_t>(part.pass), word.colour, &list,
                                    &drain};
            std::uint32_t top = hi;
            if (AnchorPairScan(context, target, passes[part.pass].index, lo, &top, part.span) ==
                ScanOutcome::kCancelled)
                cancelled = true;
            combine(list);
            list.clear();
            std::lock_guard lock(mutex);
            slot.code = cancelled ? kSearchCancelled : any ? kSearchHasResults : kSearchNoResults;
            slot.ready = true;
            changed.notify_all();
        }
    };
    auto fail = [&](const std::exception_ptr& thrown) {
        std::lock_guard lock(mutex);
        if (!failure)
            failure = thrown;
        stop = 1;
        changed.notify_all();
    };
    auto stopAll = [&] {
        std::lock_guard lock(mutex);
        stop = 1;
        changed.notify_all();
    };

    bool anyResult = false, cancelled = false, noProducers = false;
    {
        // After everything the producers read: leaving early stops and joins them.
        std::vector<std::unique_ptr<BackgroundTask>> tasks;
        for (unsigned t = 0; t < producers; ++t) {
            tasks.push_back(std::make_unique<BackgroundTask>(&stop));
            if (!tasks.back()->Start(produce, fail)) {
                tasks.pop_back();
                break;
            }
        }
        noProducers = tasks.empty();
        if (!noProducers) {
            try {
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    Slot& slot = slots[i % window];
                    {
                        std::unique_lock lock(mutex);
                        changed.wait(lock, [&] { return slot.ready || stop.load(); });
                        if (!slot.ready)
                            break; // a producer failed
                    }
                    if (slot.code == kSearchCancelled) {
                        cancelled = true;
                        break;
                    }
                    for (std::size_t k = 0; k < slot.results.Size(); ++k)
                        onResult(slot.results[k]);
                    anyResult |= slot.code == kSearchHasResults;
                    std::lock_guard lock(mutex);
                    slot.ready = false;
                    handedOn = i + 1;
                    changed.notify_all();
                }
            } catch (...) {
                stopAll();
                throw;
            }
        }
        stopAll();
        for (auto& task : tasks)
            task->Wait();
    }
    if (failure)
        std::rethrow_exception(failure);
    if (noProducers) // no thread to be had: all of it here
        return SearchInOrder(context, params, word, passes, lo, hi, cancel, onResult);
    if (cancelled || context.Cancelled())
        return kSearchCancelled;
    return anyResult ? kSearchHasResults : kSearchNoResults;
}

} // namespace

int SearchEveryOccurrence(const std::filesystem::path& dataFile, const SearchParams& params,
                          const SearchWord& searched, const std::atomic<int>* cancel,
                          const std::function<void(const ElsResult&)>& onResult, unsigned threads) {
    const std::string& word = searched.word;
    std::array<std::uint8_t, 256> table{};
    if (params.translate && params.translationTable)
        std::copy_n(params.translationTable, 256, table.begin());
    LetterStream text;
    if (word.size() < 2 ||
        !LoadLetterStream(dataFile, params.translate != 0, table, params.rangeStart,
                          params.rangeEnd, params.cyclic != 0, text))
        return kSearchFailed;

    // The range and flags as the engine sets them for a full-mode word.
    ScanContext context;
    context.text = &text;
    context.rangeStart = params.rangeStart;
    const std::uint32_t textLast = text.Length() > 0 ? text.Length() - 1 : 0;
    context.end = params.rangeEnd != 0 ? std::min(params.rangeEnd, textLast) : textLast;
    context.cyclic = params.cyclic != 0;
    context.cancel = cancel;
    const std::unique_ptr<WordLetters> letters = MakeWordLetters(context, word);
    context.letters = letters.get();

    const std::uint32_t lo = static_cast<std::uint32_t>(std::max(searched.firstSkip, 1));
    const std::uint32_t hi = static_cast<std::uint32_t>(std::max(searched.lastSkip, 0));
    const std::string reversed(word.rbegin(), word.rend());
    const bool backward = params.negativeSkips && reversed != word;
    const std::vector<std::uint32_t> counts = CountLetters(context);
    const int first = ChooseAnchorPair(word, counts);
    std::vector<Pass> passes(backward ? 2 : 1);
    passes[0].letters = &word;
    if (backward)
        passes[1].letters = &reversed;
    if (threads == 0)
        threads = CoreCount();
    RunOnCores(threads, passes.size(), [&](std::size_t p) {
        passes[p].index = p == 0 ? BuildAnchorPairIndex(context, word, counts)
                                 : MirrorAnchorPairIndex(context, word, first, counts);
    });
    // Of the letter bits only the pair's, which the filters read where they lie, are left.
    if (letters)
        letters->KeepOnly({static_cast<std::uint8_t>(word[static_cast<std::size_t>(first)]),
                           static_cast<std::uint8_t>(word[static_cast<std::size_t>(first) + 1])});
    // Parts need the bit filters (the letter-by-letter scan runs whole) and a core to run on.
    bool split = threads > 1 && lo <= hi;
    for (const Pass& pass : passes)
        split = split && pass.index.bitsUsable && !pass.index.filters.empty();
    if (!split)
        return SearchInOrder(context, params, searched, passes, lo, hi, cancel, onResult);
    return SearchInParts(context, params, searched, passes, lo, hi, threads - 1, cancel, onResult);
}

} // namespace tavlon
