#pragma once
// The full-mode passes of one word run on every core: each pass's anchors are cut into parts,
// the parts of both passes are taken by the cores in turn, and each pass's list is then joined
// part after part, so that it holds what one thread scanning the whole pass would have found,
// in the same order, up to the same match limit.

#include "els/occurrence_scan.h"

#include <vector>

namespace tavlon {

struct SplitPass {
    ScanTarget target; // the list the pass's matches are appended to; no drain
    const AnchorPairIndex* index = nullptr;
    ScanOutcome outcome = ScanOutcome::kDone; // what the whole pass would have ended with
};

// Scans every pass over skips [lo, hi] on up to `threads` threads.
void ScanSplit(const ScanContext& context, std::vector<SplitPass>& passes, std::uint32_t lo,
               std::uint32_t hi, unsigned threads);

} // namespace tavlon
