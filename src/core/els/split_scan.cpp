#include "els/split_scan.h"

#include "base/core_tasks.h"

#include <algorithm>

namespace tavlon {

namespace {

// A match as a part keeps it until the join: its start and skip, the rest being its pass's.
struct Match {
    std::uint32_t start, skip;
};

struct Part {
    std::size_t pass;
    AnchorSpan span;
    std::vector<Match> list;
    ScanOutcome outcome = ScanOutcome::kDone;
};

} // namespace

void ScanSplit(const ScanContext& context, std::vector<SplitPass>& passes, std::uint32_t lo,
               std::uint32_t hi, unsigned threads) {
    // Parts small enough for the cores to end together (an anchor near the range end has
    // fewer skips to try than one near its start), large enough that taking one costs nothing.
    std::vector<Part> parts;
    for (std::size_t p = 0; p < passes.size(); ++p) {
        const std::size_t anchors = passes[p].index->anchors.size();
        const std::size_t size =
            std::max<std::size_t>(64, anchors / (std::max(threads, 1u) * std::size_t(16)) + 1);
        const bool whole = threads <= 1 || !passes[p].index->bitsUsable ||
                           passes[p].index->filters.empty() || anchors <= size;
        for (std::size_t begin = 0; begin < anchors || begin == 0; begin += size) {
            parts.push_back({p, whole ? AnchorSpan{} : AnchorSpan{begin, begin + size}, {}});
            if (whole)
                break;
        }
    }
    // A part that passes the match limit alone ends its pass: the parts after it need not run.
    std::vector<std::atomic<std::size_t>> limitAt(passes.size());
    for (auto& at : limitAt)
        at = parts.size();
    RunOnCores(threads, parts.size(), [&](std::size_t i) {
        Part& part = parts[i];
        if (i > limitAt[part.pass].load(std::memory_order_relaxed))
            return;
        // Each thread scans into a list of its own that keeps its room from part to part, and
        // the part keeps its matches at their exact size and in 8 bytes each: the parts wait
        // for the join, and lists of whole matches grown by doubling held up to five times as
        // much meanwhile.
        thread_local std::vector<Occurrence> scratch;
        scratch.clear();
        ScanTarget target = passes[part.pass].target;
        target.list = &scratch;
        std::uint32_t top = hi;
        part.outcome =
            AnchorPairScan(context, target, *passes[part.pass].index, lo, &top, part.span);
        part.list.resize(scratch.size());
        for (std::size_t k = 0; k < scratch.size(); ++k)
            part.list[k] = {scratch[k].start, scratch[k].skip};
        if (part.outcome == ScanOutcome::kLimit) {
            std::size_t at = limitAt[part.pass].load();
            while (i < at && !limitAt[part.pass].compare_exchange_weak(at, i)) {
            }
        }
    });
    for (SplitPass& pass : passes)
        pass.outcome = ScanOutcome::kDone;
    std::vector<std::size_t> kept(passes.size(), 0);
    // Each list takes at once the room for what it will keep.
    std::vector<std::size_t> found(passes.size(), 0);
    for (const Part& part : parts)
        found[part.pass] += part.list.size();
    for (std::size_t p = 0; p < passes.size();) {
        std::vector<Occurrence>* list = passes[p].target.list;
        std::size_t room = list->size();
        for (; p < passes.size() && passes[p].target.list == list; ++p)
            room += std::min<std::size_t>(found[p], kMatchLimit);
        list->reserve(room);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Part& part = parts[i];
        SplitPass& pass = passes[part.pass];
        if (pass.outcome != ScanOutcome::kDone)
            continue; // ended by an earlier part
        if (part.outcome == ScanOutcome::kCancelled || context.Cancelled()) {
            pass.outcome = ScanOutcome::kCancelled;
            continue;
        }
        // One pass stops at its (kMatchLimit + 1)th match, keeping the ones before it.
        const std::size_t room = kMatchLimit - kept[part.pass];
        const std::size_t take = std::min(room, part.list.size());
        const auto length = static_cast<std::uint32_t>(pass.target.word->size());
        for (std::size_t k = 0; k < take; ++k)
            pass.target.list->push_back({part.list[k].start, part.list[k].skip,
                                         pass.target.reversed, length, pass.target.colour});
        kept[part.pass] += take;
        if (part.outcome == ScanOutcome::kLimit || part.list.size() > room)
            pass.outcome = ScanOutcome::kLimit;
        std::vector<Match>().swap(part.list);
    }
}

} // namespace tavlon
