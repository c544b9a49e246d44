#include "els/word_search.h"

#include "base/core_tasks.h"
#include "base/diagnostics.h"
#include "corpus/hebrew_letters.h"
#include "els/combination_phase.h"
#include "els/min_skip_cache.h"
#include "els/occurrence_scan.h"
#include "els/split_scan.h"
#include "els/word_letters.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace tavlon {

bool CWordSearch::SetSearchParam(const std::filesystem::path& dataFile,
                                 const SearchParams& params) {
    if (inProgress.load()) {
        WriteDiagnostic("E_FAIL: SetSearchParam - Search is in progress");
        return false;
    }
    if (!client_) {
        WriteDiagnostic("E_FAIL: SetSearchParam - No search client set");
        return false;
    }
    if (params.maxWidth < kMinWindow || params.maxHeight < kMinWindow) {
        WriteDiagnostic("E_FAIL: SetSearchParam - window too small");
        return false;
    }
    if (!params.locator) {
        WriteDiagnostic("E_FAIL: SetSearchParam - No index file given");
        return false;
    }
    if (params.fileId.empty()) {
        WriteDiagnostic("E_FAIL: SetSearchParam - Invalid file id");
        return false;
    }
    if (params.translate && !params.translationTable) {
        WriteDiagnostic("E_FAIL: SetSearchParam - No translation table given");
        return false;
    }
    dataFile_ = dataFile;
    memoryText_.reset();
    params_ = params;
    if (params.translate)
        std::copy_n(params.translationTable, 256, translationTable_.begin());
    params_.translationTable = nullptr; // the copy above is what the search reads
    words_.clear();
    return true;
}

bool CWordSearch::SetSearchText(std::shared_ptr<const std::vector<std::uint8_t>> letters,
                                const SearchParams& params) {
    if (!letters || letters->size() > 0xFFFFFFFFull) {
        WriteDiagnostic("E_FAIL: SetSearchText - No text given");
        return false;
    }
    if (!SetSearchParam({}, params))
        return false;
    memoryText_ = std::move(letters);
    return true;
}

void CWordSearch::AddWord(SearchWord& word) {
    std::string kept;
    for (char c : word.word) {
        const auto b = static_cast<std::uint8_t>(c);
        if (params_.translate ? b > 0x20 : IsHebrewLetter(b))
            kept.push_back(static_cast<char>(params_.translate ? b : RegularFormOf(b)));
    }
    word.word = kept;
    if (kept.size() < 2) // the anchor-pair scan needs a pair
        return;
    words_.push_back(word);
}

bool CWordSearch::Run() {
    if (inProgress.load()) {
        // The running search keeps its cancel flag: a cancel just asked for still stops it.
        WriteDiagnostic("E_FAIL: CWordSearch::Run - search already in progress");
        return false;
    }
    if (words_.empty()) {
        WriteDiagnostic("E_FAIL: CWordSearch::Run - no words given");
        return false;
    }
    if (words_.size() > static_cast<std::size_t>(kMaxWords)) {
        WriteDiagnostic("E_FAIL: CWordSearch::Run - exceeded maximum words");
        return false;
    }
    // The last worker has cleared inProgress and touches nothing of ours any more, but it may
    // still be inside its OnSearchDone. From inside that call the task queues this search
    // behind it; from anywhere else the call is about to return, and is waited for.
    if (!task_.OnWorkerThread())
        task_.Wait();
    cancel.store(0);
    wordCount_ = static_cast<int>(words_.size());
    for (auto& list : lists_)
        list.clear();
    limited_.clear();
    inProgress.store(1);
    currentWord.store(0);
    prescanSkip.store(0);
    comboTotal.store(0);
    comboDone.store(0);
    // A worker that throws (memory for a scan, a client's notification) ends the search as
    // one that failed, with its one last notification.
    if (!task_.Start([this] { Worker(); },
                     [this](const std::exception_ptr&) { Finish(kSearchFailed); })) {
        inProgress.store(0);
        WriteDiagnostic("E_FAIL: CWordSearch::Run - the worker could not be started");
        return false;
    }
    return true;
}

void CWordSearch::Finish(int code) {
    SearchClient* client = client_;
    task_.BeginLastReport();
    inProgress.store(0);
    client->OnSearchDone(code);
}

void CWordSearch::Worker() {
    LetterStream text;
    if (memoryText_) {
        text.shared = memoryText_;
        text.data = text.shared->data();
        text.length = static_cast<std::uint32_t>(text.shared->size());
        text.pastEnd = params_.translate ? translationTable_[0] : 0xC0;
    } else if (!LoadLetterStream(dataFile_, params_.translate != 0, translationTable_,
                                 params_.rangeStart, params_.rangeEnd, params_.cyclic != 0, text)) {
        Finish(kSearchFailed);
        return;
    }
    for (int i = 0; i < wordCount_; ++i) {
        currentWord.store(i, std::memory_order_relaxed);
        const int code = ScanWord(i, text);
        if (code >= 0) {
            Finish(code);
            return;
        }
    }
    currentWord.store(0, std::memory_order_relaxed);
    client_->OnWordsScanned();
    const int code = RunCombinations(text.Length());
    Finish(code != kSearchCancelled && !limited_.empty() ? kSearchLimitExceeded : code);
}

int CWordSearch::RunCombinations(std::uint32_t textLength) {
    CombinationInput input;
    input.lists = lists_.data();
    input.wordCount = wordCount_;
    // Row widths past the text's length all lay the text out as one row, so they give the
    // same boxes as a width of the length itself: a window of any size (a saved search may
    // ask for two billion columns) tries no more widths than the text has letters.
    input.maxWidth =
        static_cast<int>(std::min<std::int64_t>(params_.maxWidth, std::int64_t(textLength) + 1));
    input.maxHeight = params_.maxHeight;
    input.locator = params_.locator;
    input.cancel = &cancel;
    input.comboTotal = &comboTotal;
    input.comboDone = &comboDone;
    return RunCombinationPhase(input, [this](const ElsResult& r) { client_->OnResult(r); });
}

namespace {

// In minimum-skip mode the smallest skips above the prescan are tried one at a time through
// the word's letter bits before the anchor-pair scan is set up: a fixed-skip scan is a pass
// over the range's bits, cheaper than setting up the filters, and most words have a small
// minimum skip. What is found is what the main scan would have kept (the matches at the
// smallest skip, forwards then backwards), unless the main scan could have passed the match
// limit on its way there; then the main scan runs, to say so as it always has.
constexpr std::int64_t kSmallSkips = 32;

struct SmallSkips {
    bool found = false;
    bool cancelled = false;
    std::int64_t next = 0; // found: one past the smallest skip; else the first skip not tried
};

// Whether the forward anchor-pair scan could pass the limit before keeping `atSkip`: on its
// way to its smallest skip each anchor adds at most one match, and after the first anchor
// with a match at that skip only the matches at it are added.
bool ForwardCouldPassLimit(const ScanContext& context, const std::string& word,
                           const std::vector<Occurrence>& atSkip, std::uint32_t skip) {
    const std::vector<std::uint32_t> counts = CountLetters(context);
    const int first = ChooseAnchorPair(word, counts);
    const auto anchor = static_cast<std::uint8_t>(word[static_cast<std::size_t>(first)]);
    std::uint64_t before;
    if (atSkip.empty()) {
        before = context.letters->Count(anchor, context.rangeStart, context.LastLetterBound());
    } else {
        const std::uint64_t r = std::uint64_t(atSkip.front().start) + std::uint64_t(first) * skip;
        before =
            r > context.rangeStart ? context.letters->Count(anchor, context.rangeStart, r - 1) : 0;
    }
    return before + atSkip.size() > kMatchLimit;
}

SmallSkips ScanSmallSkips(const ScanContext& context, const SearchWord& word,
                          const std::string& reversedWord, bool backward, std::int64_t lo,
                          std::vector<Occurrence>& list) {
    SmallSkips out;
    const std::int64_t top = std::min<std::int64_t>(lo + kSmallSkips - 1, word.lastSkip);
    std::vector<Occurrence> forward, reverse;
    for (std::int64_t s = lo; s <= top; ++s) {
        if (context.Cancelled()) {
            out.cancelled = true;
            return out;
        }
        const auto skip = static_cast<std::uint32_t>(s);
        FixedSkipScan(context, {&word.word, 0, word.colour, &forward}, skip, false);
        if (backward)
            FixedSkipScan(context, {&reversedWord, 1, word.colour, &reverse}, skip, false);
        if (forward.empty() && reverse.empty())
            continue;
        if (reverse.size() > kMatchLimit ||
            ForwardCouldPassLimit(context, word.word, forward, skip)) {
            out.next = s; // the main scan takes it from here
            return out;
        }
        list.insert(list.end(), forward.begin(), forward.end());
        list.insert(list.end(), reverse.begin(), reverse.end());
        out.found = true;
        out.next = s + 1;
        return out;
    }
    out.next = top + 1;
    return out;
}

// A full-mode word over a short run of skips: each skip is scanned through the letter bits and
// the matches are then put in the order the anchor-pair scan meets them (by anchor, then by
// skip), up to the same match limit. Setting up the scan's filters costs more than that when the
// skips are few (a search of one skip sets them up for the whole text).
constexpr std::uint32_t kFewSkips = 16;

ScanOutcome FewSkipsPass(const ScanContext& context, const ScanTarget& target, int anchorIndex,
                         std::uint32_t lo, std::uint32_t hi) {
    std::vector<Occurrence> found;
    ScanTarget into = target;
    into.list = &found;
    for (std::uint32_t skip = lo; skip <= hi; ++skip) {
        if (context.Cancelled())
            return ScanOutcome::kCancelled;
        FixedSkipScan(context, into, skip, false);
    }
    if (context.Cancelled())
        return ScanOutcome::kCancelled;
    const auto anchor = static_cast<std::uint64_t>(anchorIndex);
    auto key = [anchor](const Occurrence& o) {
        return std::pair(std::uint64_t(o.start) + anchor * o.skip, o.skip);
    };
    if (hi > lo)
        std::sort(found.begin(), found.end(),
                  [&](const Occurrence& a, const Occurrence& b) { return key(a) < key(b); });
    const bool limited = found.size() > kMatchLimit;
    if (limited)
        found.resize(kMatchLimit);
    target.list->insert(target.list->end(), found.begin(), found.end());
    if (context.wordDone && context.end >= context.rangeStart)
        context.wordDone->fetch_add(context.end - context.rangeStart + 1,
                                    std::memory_order_relaxed);
    return limited ? ScanOutcome::kLimit : ScanOutcome::kDone;
}

struct PassResult {
    ScanOutcome outcome = ScanOutcome::kDone;
    std::uint32_t hi = 0;
    std::vector<Occurrence> list;
};

} // namespace

// The anchor-pair scans of one word, forwards and then backwards. The backward pass runs on a
// second thread at the same time as the forward one and the two are joined so that the list
// and the last skip come out as if the passes had run one after the other; what the backward
// pass throws is thrown again here, so the search fails as a whole. A pass that passes the
// limit keeps the matches it had, and the search goes on with them.
int CWordSearch::MainScan(const ScanContext& context, int i, std::vector<Occurrence>& list,
                          const std::string& reversedWord, bool backward, std::uint32_t lo,
                          WordLetters* letters) {
    SearchWord& word = words_[i];
    const bool minSkip = context.minSkipOnly;
    const auto lastSkip = static_cast<std::uint32_t>(std::max(word.lastSkip, 0));
    const std::vector<std::uint32_t> counts = CountLetters(context);
    const int first = ChooseAnchorPair(word.word, counts);
    if (!minSkip)
        return FullScan(context, i, list, reversedWord, backward, lo, counts, first, letters);

    std::atomic<int> stopBackward{0};
    ScanContext backContext = context;
    backContext.stop = &stopBackward;
    PassResult back;
    back.hi = lastSkip;
    auto backwardPass = [&](std::uint32_t hi) {
        back.hi = hi;
        back.list.clear();
        const AnchorPairIndex mirrored =
            MirrorAnchorPairIndex(backContext, word.word, first, counts);
        const ScanTarget target{&reversedWord, 1, word.colour, &back.list};
        back.outcome = AnchorPairScan(backContext, target, mirrored, lo, &back.hi);
    };
    std::exception_ptr backFailure;
    // After everything the pass reads: a forward pass that throws leaves through the task's
    // destructor, which stops the backward pass and joins it before those go.
    BackgroundTask backTask(&stopBackward);
    if (backward &&
        !backTask.Start([&] { backwardPass(lastSkip); },
                        [&](const std::exception_ptr& failure) { backFailure = failure; }))
        backwardPass(lastSkip); // no second thread to be had: one pass after the other

    std::uint32_t hi = lastSkip;
    const AnchorPairIndex index = BuildAnchorPairIndex(context, word.word, counts);
    const ScanTarget forwardTarget{&word.word, 0, word.colour, &list};
    const ScanOutcome outcome = AnchorPairScan(context, forwardTarget, index, lo, &hi);
    if (outcome == ScanOutcome::kCancelled || context.Cancelled())
        stopBackward = 1; // the search ends here: the backward pass would not have run
    backTask.Wait();
    if (backFailure)
        std::rethrow_exception(backFailure);
    if (outcome == ScanOutcome::kCancelled || context.Cancelled())
        return kSearchCancelled;
    WordLimit limit{i, outcome == ScanOutcome::kLimit, false};
    if (minSkip)
        word.lastSkip = static_cast<int>(hi);

    if (backward) {
        if (minSkip && back.outcome == ScanOutcome::kLimit) {
            // On its own the backward pass searched skips up to the last skip; after the
            // forward pass it would have searched only up to the forward minimum, and may stay
            // under the limit there.
            stopBackward = 0;
            backwardPass(hi);
        }
        if (back.outcome == ScanOutcome::kCancelled)
            return kSearchCancelled;
        limit.backward = back.outcome == ScanOutcome::kLimit;
        if (minSkip) {
            // Each direction kept its own smallest skip; the word keeps the smaller of the two
            // (both directions' matches when they are equal).
            const bool forwardFound = !list.empty();
            const bool backwardFound = !back.list.empty();
            if (backwardFound && (!forwardFound || back.hi < hi))
                list.clear();
            if (backwardFound && (!forwardFound || back.hi <= hi)) {
                list.insert(list.end(), back.list.begin(), back.list.end());
                hi = back.hi;
            }
            word.lastSkip = static_cast<int>(hi);
        } else {
            list.insert(list.end(), back.list.begin(), back.list.end());
        }
    }
    if (limit.forward || limit.backward)
        limited_.push_back(limit);
    return -1;
}

int CWordSearch::FullScan(const ScanContext& context, int i, std::vector<Occurrence>& list,
                          const std::string& reversedWord, bool backward, std::uint32_t lo,
                          const std::vector<std::uint32_t>& counts, int first,
                          WordLetters* letters) {
    const SearchWord& word = words_[i];
    const auto hi = static_cast<std::uint32_t>(std::max(word.lastSkip, 0));
    if (letters && hi - lo < kFewSkips) {
        const ScanOutcome forward =
            FewSkipsPass(context, {&word.word, 0, word.colour, &list}, first, lo, hi);
        const int length = static_cast<int>(word.word.size());
        const ScanOutcome reverse =
            backward && forward != ScanOutcome::kCancelled
                ? FewSkipsPass(context, {&reversedWord, 1, word.colour, &list}, length - first - 2,
                               lo, hi)
                : ScanOutcome::kDone;
        if (forward == ScanOutcome::kCancelled || reverse == ScanOutcome::kCancelled)
            return kSearchCancelled;
        const WordLimit limit{i, forward == ScanOutcome::kLimit, reverse == ScanOutcome::kLimit};
        if (limit.forward || limit.backward)
            limited_.push_back(limit);
        return -1;
    }
    const unsigned set = threads_.load(std::memory_order_relaxed);
    const unsigned threads = set ? set : CoreCount();
    // The two directions' indexes are built at once, then every part of both passes is shared
    // out; the forward matches come first in the list, as one thread would have found them.
    AnchorPairIndex indexes[2];
    RunOnCores(threads, backward ? 2 : 1, [&](std::size_t pass) {
        indexes[pass] = pass == 0 ? BuildAnchorPairIndex(context, word.word, counts)
                                  : MirrorAnchorPairIndex(context, word.word, first, counts);
    });
    // Of the letter bits only the pair's, which the filters read where they lie, are left.
    if (letters)
        letters->KeepOnly(
            {static_cast<std::uint8_t>(word.word[static_cast<std::size_t>(first)]),
             static_cast<std::uint8_t>(word.word[static_cast<std::size_t>(first) + 1])});
    std::vector<SplitPass> passes;
    passes.push_back({{&word.word, 0, word.colour, &list}, &indexes[0]});
    if (backward)
        passes.push_back({{&reversedWord, 1, word.colour, &list}, &indexes[1]});
    ScanSplit(context, passes, lo, hi, threads);
    for (const SplitPass& pass : passes)
        if (pass.outcome == ScanOutcome::kCancelled)
            return kSearchCancelled;
    if (context.Cancelled())
        return kSearchCancelled;
    const WordLimit limit{i, passes[0].outcome == ScanOutcome::kLimit,
                          backward && passes[1].outcome == ScanOutcome::kLimit};
    if (limit.forward || limit.backward)
        limited_.push_back(limit);
    return -1;
}

int CWordSearch::ScanWord(int i, const LetterStream& text) {
    SearchWord& word = words_[i];
    std::vector<Occurrence>& list = lists_[i];
    const bool minSkip = params_.minSkipOnly != 0;

    ScanContext context;
    context.text = &text;
    context.rangeStart = params_.rangeStart;
    // A range end past the text (a saved search may carry any number) is the text's end: the
    // scans would otherwise walk up to four billion positions that all read as past the end,
    // and with an imported text whose past-the-end code is a letter, match there.
    const std::uint32_t textLast = text.Length() > 0 ? text.Length() - 1 : 0;
    context.end = params_.rangeEnd != 0 ? std::min(params_.rangeEnd, textLast) : textLast;
    context.cyclic = params_.cyclic != 0;
    context.minSkipOnly = minSkip;
    context.cancel = &cancel;
    context.wordDone = &wordDone;
    // One pass per letter of the word serves the prescan, a cache hit and both directions.
    const std::unique_ptr<WordLetters> letters = MakeWordLetters(context, word.word);
    context.letters = letters.get();

    const std::string reversedWord = params_.negativeSkips ? ReverseString(word.word) : "";
    const bool backward = params_.negativeSkips && reversedWord != word.word;
    wordDone.store(0, std::memory_order_relaxed);
    const std::uint64_t units =
        context.end >= context.rangeStart ? std::uint64_t(context.end - context.rangeStart) : 0;
    wordTotal.store(static_cast<std::uint32_t>(params_.negativeSkips ? units * 2 : units),
                    std::memory_order_relaxed);

    const ScanTarget forwardTarget{&word.word, 0, word.colour, &list};
    const ScanTarget backwardTarget{&reversedWord, 1, word.colour, &list};
    // Skips are positive: a first skip below 1 searches from 1.
    std::int64_t lo = std::max(word.firstSkip, 1);
    bool cacheable = lo <= 1;

    const MinSkipRecord key =
        MinSkipRecord::Key(word.word, params_.negativeSkips, params_.cyclic, params_.rangeStart,
                           params_.rangeEnd, params_.fileId);

    bool boundAboveRange = false;
    if (minSkip && cache_) {
        const MinSkipLookup hit = cache_->Lookup(key);
        if (hit.found && hit.exact && hit.skip >= lo && hit.skip <= word.lastSkip) {
            // The word's minimum skip is known: scan just that skip.
            const auto m = static_cast<std::uint32_t>(hit.skip);
            FixedSkipScan(context, forwardTarget, m, true);
            if (backward)
                FixedSkipScan(context, backwardTarget, m, true);
            return context.Cancelled() ? kSearchCancelled : -1;
        }
        if (hit.found && !hit.exact && hit.skip + 1 >= lo) {
            // No occurrence below this skip: only the first skip moves up.
            if (context.Cancelled())
                return kSearchCancelled;
            lo = std::max<std::int64_t>(lo, hit.skip);
            cacheable = true;
            boundAboveRange = hit.skip >= word.lastSkip;
        }
    }

    const int depth = prescanDepth_.load(std::memory_order_relaxed);
    bool prescanFound = false;
    if (minSkip && lo == 1 && depth >= 1) {
        // Small skips first, one at a time, never above the word's last skip.
        const std::int64_t top = std::min<std::int64_t>(depth, word.lastSkip);
        std::int64_t s = 1;
        for (; s <= top; ++s) {
            prescanSkip.store(static_cast<int>(s), std::memory_order_relaxed);
            bool found =
                FixedSkipScan(context, forwardTarget, static_cast<std::uint32_t>(s), false);
            if (backward)
                found |=
                    FixedSkipScan(context, backwardTarget, static_cast<std::uint32_t>(s), false);
            if (found) {
                prescanFound = true;
                break;
            }
        }
        lo = prescanFound ? s : top + 1;
        prescanSkip.store(0, std::memory_order_relaxed);
    }
    if (context.Cancelled())
        return kSearchCancelled;
    if (prescanFound)
        return -1;

    bool smallSkipFound = false;
    if (minSkip && context.letters && lo <= word.lastSkip) {
        const SmallSkips small = ScanSmallSkips(context, word, reversedWord, backward, lo, list);
        if (small.cancelled)
            return kSearchCancelled;
        smallSkipFound = small.found;
        if (small.found)
            word.lastSkip = static_cast<int>(small.next - 1);
        else
            lo = small.next;
    }

    if (smallSkipFound) {
        // The list is what the main scan would have kept.
    } else if (lo <= word.lastSkip) {
        const int code = MainScan(context, i, list, reversedWord, backward,
                                  static_cast<std::uint32_t>(lo), letters.get());
        if (code >= 0)
            return code;
    } else if (context.Cancelled()) {
        return kSearchCancelled;
    }

    // A word that passed the limit was not searched whole: its smallest skip is not known.
    const bool limited = !limited_.empty() && limited_.back().word == i;
    if (cacheable && cache_ && !boundAboveRange && !limited) {
        const MinSkipRecord record =
            list.empty()
                ? MinSkipRecord::NotFound(key, word.lastSkip)
                : MinSkipRecord::Found(
                      key, static_cast<std::int32_t>(
                               std::min_element(list.begin(), list.end(),
                                                [](const Occurrence& a, const Occurrence& b) {
                                                    return a.skip < b.skip;
                                                })
                                   ->skip));
        cache_->Store(record);
    }
    return -1;
}

} // namespace tavlon
