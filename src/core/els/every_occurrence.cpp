#include "els/every_occurrence.h"

#include "els/combination_phase.h"
#include "els/occurrence_scan.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavlon {

int SearchEveryOccurrence(const std::filesystem::path& dataFile, const SearchParams& params,
                          const SearchWord& searched, const std::atomic<int>* cancel,
                          const std::function<void(const ElsResult&)>& onResult) {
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

    // Each batch of matches goes through the combination phase as a one-word search's list
    // would, so every row is the one the engine reports for that occurrence.
    std::atomic<std::uint64_t> comboTotal{0}, comboDone{0};
    bool anyResult = false;
    bool cancelled = false;
    auto combine = [&](std::vector<Occurrence>& batch) {
        if (batch.empty() || cancelled)
            return;
        CombinationInput input;
        input.lists = &batch;
        input.wordCount = 1;
        input.maxWidth = static_cast<int>(
            std::min<std::int64_t>(params.maxWidth, std::int64_t(text.Length()) + 1));
        input.maxHeight = params.maxHeight;
        input.locator = params.locator;
        input.cancel = cancel;
        input.comboTotal = &comboTotal;
        input.comboDone = &comboDone;
        const int code = RunCombinationPhase(input, onResult);
        anyResult |= code == kSearchHasResults;
        cancelled |= code == kSearchCancelled;
    };
    const std::function<void(std::vector<Occurrence>&)> drain = combine;

    const std::uint32_t lo = static_cast<std::uint32_t>(std::max(searched.firstSkip, 1));
    const std::string reversed(word.rbegin(), word.rend());
    const bool backward = params.negativeSkips && reversed != word;
    const std::vector<std::uint32_t> counts = CountLetters(context);
    const int first = ChooseAnchorPair(word, counts);
    std::vector<Occurrence> list;
    for (int pass = 0; pass < (backward ? 2 : 1) && !cancelled; ++pass) {
        const AnchorPairIndex index = pass == 0
                                          ? BuildAnchorPairIndex(context, word, counts)
                                          : MirrorAnchorPairIndex(context, word, first, counts);
        const ScanTarget target{pass == 0 ? &word : &reversed, static_cast<std::uint32_t>(pass),
                                searched.colour, &list, &drain};
        std::uint32_t hi = static_cast<std::uint32_t>(std::max(searched.lastSkip, 0));
        if (lo <= hi && AnchorPairScan(context, target, index, lo, &hi) == ScanOutcome::kCancelled)
            cancelled = true;
        combine(list);
        list.clear();
    }
    if (cancelled || context.Cancelled())
        return kSearchCancelled;
    return anyResult ? kSearchHasResults : kSearchNoResults;
}

} // namespace tavlon
