#include "significance/significance_run.h"

#include "base/background_task.h"
#include "base/count_text.h"
#include "corpus/hebrew_letters.h"
#include "corpus/text_index.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

namespace tavlon {

namespace {

// The longest range whose shuffles draw through a table of reciprocals (32 MB).
constexpr std::uint64_t kMaxTabledLetters = 1 << 22;

// The engine wants a locator for its results' places; the test reads only their sizes.
class NoLocations : public TextIndex {
public:
    NoLocations() : TextIndex(1) {}
    bool FormatLocation(std::uint32_t, std::string&) override { return false; }
    bool PlaceName(std::uint32_t, std::string&) override { return false; }
};

// Keeps the most compact result of one search, how many results are that compact and how many
// are at or below a bound, and tells when the search has ended.
class BestClient : public SearchClient {
public:
    // bound: the compact count's; nothing counts the results as compact as the best.
    void Reset(std::optional<std::uint64_t> bound) {
        std::lock_guard lock(mutex_);
        best_.reset();
        atBest_ = 0;
        bound_ = bound;
        withinBound_ = 0;
        code_ = -1;
    }
    void OnResult(const ElsResult& result) override {
        // The proximity the result list shows, squared: the width and height in letters.
        const auto rows = static_cast<std::uint64_t>(std::max(result.height, 0));
        const auto columns = static_cast<std::uint64_t>(std::max(result.width, 0));
        const std::uint64_t squared = rows * rows + columns * columns;
        std::lock_guard lock(mutex_);
        if (!best_ || squared < *best_) {
            best_ = squared;
            atBest_ = 0;
        }
        if (squared == *best_)
            ++atBest_;
        if (bound_ && squared <= *bound_)
            ++withinBound_;
    }
    void OnWordsScanned() override {}
    void OnSearchDone(int code) override {
        std::lock_guard lock(mutex_);
        code_ = code;
        done_.notify_all();
    }
    // Waits for the search to end, passing a cancel on to the engine; returns its code.
    int Wait(CWordSearch& engine, const std::atomic<int>* cancel) {
        std::unique_lock lock(mutex_);
        while (code_ < 0) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                engine.Cancel();
            done_.wait_for(lock, std::chrono::milliseconds(20));
        }
        return code_;
    }
    BestMatrix Best() {
        std::lock_guard lock(mutex_);
        return best_;
    }
    std::int64_t Compact() {
        std::lock_guard lock(mutex_);
        return bound_ ? withinBound_ : atBest_;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    BestMatrix best_;
    std::int64_t atBest_ = 0;
    std::optional<std::uint64_t> bound_;
    std::int64_t withinBound_ = 0;
    int code_ = -1;
};

// One search of the query's words over letters; nothing on failure or cancel, with status
// saying which.
struct SearchOutcome {
    SignificanceStatus status = SignificanceStatus::kDone;
    BestMatrix best;
    std::int64_t compact = 0; // results at or below the bound (as compact as the best without one)
    std::string error;
};

class ControlSearcher {
public:
    ControlSearcher(const SignificanceQuery& query, const SearchParams& params)
        : query_(query), params_(params) {
        engine_.SetClient(&client_);
        engine_.SetPrescanDepth(query.prescanDepth);
    }
    SearchOutcome Search(std::shared_ptr<const std::vector<std::uint8_t>> letters,
                         std::optional<std::uint64_t> bound, const std::atomic<int>* cancel) {
        SearchOutcome outcome;
        client_.Reset(bound);
        if (!engine_.SetSearchText(std::move(letters), params_)) {
            outcome.status = SignificanceStatus::kFailed;
            outcome.error = "the search options were refused";
            return outcome;
        }
        for (SearchWord word : query_.words)
            engine_.AddWord(word);
        if (!engine_.Run()) {
            outcome.status = SignificanceStatus::kFailed;
            outcome.error = "no word of two letters or more to search";
            return outcome;
        }
        const int code = client_.Wait(engine_, cancel);
        engine_.Wait();
        if (code == kSearchCancelled) {
            outcome.status = SignificanceStatus::kCancelled;
        } else if (code == kSearchFailed || code == kSearchLimitExceeded) {
            // The text is in memory, so a search fails only for memory (or a fault in it).
            outcome.status = SignificanceStatus::kFailed;
            outcome.error = code == kSearchFailed ? "insufficient memory to complete a search"
                                                  : "a word has too many occurrences";
        } else {
            outcome.best = client_.Best();
            outcome.compact = client_.Compact();
        }
        return outcome;
    }

private:
    const SignificanceQuery& query_;
    const SearchParams& params_;
    BestClient client_;
    CWordSearch engine_; // after the client: it ends its search before the client goes
};

bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && out.size() <= 0xFFFFFFFFull;
}

SignificanceResult Failed(SignificanceResult result, std::string error) {
    result.status = SignificanceStatus::kFailed;
    result.error = std::move(error);
    result.bests.clear();
    return result;
}

// The letters of a control text, coded as the searched text's are: through the control's own
// table, then as the Hebrew text codes them when that is what is searched. Refused, with the
// reason, when the file cannot be read or lacks a letter of the words: a text in another
// alphabet would only say that the words are not in it.
bool CodeControlText(const ControlTextSource& source, bool searchedTranslate,
                     const std::vector<SearchWord>& words, std::vector<std::uint8_t>& out,
                     std::string& why) {
    StoredText text;
    text.translate = true;
    if (!ReadWholeFile(source.dataFile, text.bytes)) {
        why = source.name + " could not be read";
        return false;
    }
    out.resize(text.bytes.size());
    if (!text.bytes.empty())
        CodeLetters(text, source.table.data(), 0, static_cast<std::uint32_t>(text.bytes.size() - 1),
                    out);
    std::array<bool, 256> present{};
    for (std::uint8_t& b : out) {
        if (!searchedTranslate) // the Hebrew text: letters in their regular forms
            b = IsHebrewLetter(b) ? RegularFormOf(b) : 0;
        present[b] = true;
    }
    for (const SearchWord& word : words)
        for (const char c : word.word) {
            const auto b = static_cast<std::uint8_t>(c);
            const bool letter = searchedTranslate ? b > 0x20 : IsHebrewLetter(b);
            if (letter && !present[searchedTranslate ? b : RegularFormOf(b)]) {
                why = source.name + " lacks letters of the searched words: it is written in "
                                    "another alphabet";
                return false;
            }
        }
    return true;
}
} // namespace

SignificanceResult SignificanceHeader(const SignificanceQuery& query) {
    SignificanceResult result;
    result.subject = query.subject;
    result.kind = query.kind;
    result.seed = query.seed;
    result.controls = query.controls;
    result.part = query.part;
    result.parts = query.parts;
    if (query.kind == ControlKind::kText && query.controlText)
        result.controlText = query.controlText->name;
    return result;
}

std::optional<std::pair<int, int>> PartControls(int controls, int part, int parts) {
    if (controls < 0 || parts < 1 || part < 1 || part > parts)
        return std::nullopt;
    const auto bound = [&](int i) { return static_cast<int>(std::int64_t(controls) * i / parts); };
    return std::make_pair(bound(part - 1), bound(part));
}

SignificanceResult RunSignificance(const SignificanceQuery& query, SignificanceProgress* progress,
                                   const std::atomic<int>* cancel) {
    SignificanceResult result = SignificanceHeader(query);
    const auto range = PartControls(query.controls, query.part, query.parts);
    if (!range)
        return Failed(result, "the part is not one of the run's parts");
    result.firstControl = range->first;
    const int count = range->second - range->first;

    StoredText base;
    base.translate = query.params.translate != 0;
    if (!ReadWholeFile(query.dataFile, base.bytes))
        return Failed(result, "the text could not be read");
    if (base.translate && !query.params.translationTable)
        return Failed(result, "no translation table");
    if (query.kind == ControlKind::kVerses && base.translate)
        return Failed(result, "an imported text has no verses to shuffle");
    if (query.kind == ControlKind::kText && !query.controlText)
        return Failed(result, "no control text was chosen");
    if (base.bytes.empty())
        return Failed(result, "the text is empty");

    const auto last = static_cast<std::uint32_t>(base.bytes.size() - 1);
    const std::uint32_t first = std::min(query.params.rangeStart, last);
    const std::uint32_t end =
        query.params.rangeEnd == 0 ? last : std::min(std::max(query.params.rangeEnd, first), last);

    NoLocations noLocations;
    SearchParams params = query.params;
    params.minSkipOnly = 1;
    params.locator = &noLocations;
    if (params.fileId.empty()) // the engine wants a name, though no cache is reached by it
        params.fileId.push_back('_');

    const std::uint8_t* table = params.translationTable;
    auto coded = std::make_shared<std::vector<std::uint8_t>>(base.bytes.size());
    CodeLetters(base, table, 0, last, *coded);

    // Windows of another text: its letters coded as the searched text's are, read once.
    std::vector<std::uint8_t> window;
    if (query.kind == ControlKind::kText) {
        std::string why;
        if (!CodeControlText(*query.controlText, base.translate, query.words, window, why))
            return Failed(result, why);
        if (window.size() < std::uint64_t(end - first) + 1)
            return Failed(result, query.controlText->name + " has " +
                                      GroupedNumber(static_cast<std::int64_t>(window.size())) +
                                      " letters, fewer than the searched range's " +
                                      GroupedNumber(std::int64_t(end - first) + 1));
    }

    {
        ControlSearcher searcher(query, params);
        SearchOutcome real = searcher.Search(coded, query.threshold, cancel);
        if (real.status == SignificanceStatus::kFailed)
            return Failed(result, real.error);
        if (real.status == SignificanceStatus::kCancelled) {
            result.status = SignificanceStatus::kCancelled;
            return result;
        }
        result.real = real.best;
        result.realCompact = real.compact;
        result.threshold = query.threshold ? query.threshold : real.best;
    }
    const std::optional<std::uint64_t> bound = result.threshold;

    result.bests.assign(static_cast<std::size_t>(count), std::nullopt);
    result.compacts.assign(static_cast<std::size_t>(count), 0);
    std::atomic<int> next{0};
    std::atomic<int> stop{0}; // a cancel or a failure: no worker starts another control
    std::mutex failureMutex;
    SignificanceStatus failure = SignificanceStatus::kDone;
    std::string failureText;

    // Every control draws below each count of its range in turn: their reciprocals, once (8
    // bytes a letter; past kMaxTabledLetters each draw divides instead).
    const std::uint64_t shuffled = std::uint64_t(end - first) + 1;
    const ReciprocalTable reciprocals(
        query.kind == ControlKind::kText || shuffled > kMaxTabledLetters ? 0 : shuffled);
    auto work = [&] {
        ControlSearcher searcher(query, params);
        // Letters are shuffled coded, in place of the searched letters; words and verses move
        // with their flags, in a stored copy of the text.
        StoredText control;
        if (query.kind != ControlKind::kLetters && query.kind != ControlKind::kText)
            control = base;
        auto letters = std::make_shared<std::vector<std::uint8_t>>(*coded);
        for (;;) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                stop = 1;
            const int i = next.fetch_add(1);
            if (stop.load() || i >= count)
                return;
            const int index = result.firstControl + i;
            if (query.kind == ControlKind::kText) {
                const std::uint64_t length = std::uint64_t(end - first) + 1;
                const std::uint64_t at = ControlWindowStart(window.size(), length, query.seed,
                                                            static_cast<std::uint64_t>(index));
                std::copy_n(window.begin() + static_cast<std::ptrdiff_t>(at), length,
                            letters->begin() + first);
            } else if (query.kind == ControlKind::kLetters) {
                std::copy(coded->begin() + first, coded->begin() + end + 1,
                          letters->begin() + first);
                ShuffleCodedLetters(letters->data() + first, std::size_t(end - first) + 1,
                                    query.seed, static_cast<std::uint64_t>(index), &reciprocals);
            } else {
                std::copy(base.bytes.begin() + first, base.bytes.begin() + end + 1,
                          control.bytes.begin() + first);
                MakeControl(control, first, end, query.kind, query.seed,
                            static_cast<std::uint64_t>(index), &reciprocals);
                CodeLetters(control, table, first, end, *letters);
            }
            SearchOutcome outcome = searcher.Search(letters, bound, cancel);
            if (outcome.status != SignificanceStatus::kDone) {
                std::lock_guard lock(failureMutex);
                if (failure != SignificanceStatus::kFailed) {
                    failure = outcome.status;
                    failureText = outcome.error;
                }
                stop = 1;
                return;
            }
            result.bests[static_cast<std::size_t>(i)] = outcome.best;
            result.compacts[static_cast<std::size_t>(i)] = bound ? outcome.compact : 0;
            if (progress) {
                if (outcome.best) {
                    std::uint64_t seen = progress->bestSoFar.load();
                    while (*outcome.best < seen &&
                           !progress->bestSoFar.compare_exchange_weak(seen, *outcome.best)) {
                    }
                }
                progress->controlsDone.fetch_add(1);
            }
        }
    };

    // One worker per core, each on a task of its own. A worker that throws (memory for its
    // copy of the text) fails the run as a failed search does, and stops the others.
    auto fail = [&](const std::exception_ptr& thrown) {
        std::string why = DescribeFailure(thrown);
        std::lock_guard lock(failureMutex);
        if (failure != SignificanceStatus::kFailed) {
            failure = SignificanceStatus::kFailed;
            failureText = std::move(why);
        }
        stop = 1;
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int workers = std::min<int>(static_cast<int>(cores), count);
    // After everything the workers read: leaving early (a throw here) stops and joins them.
    std::vector<std::unique_ptr<BackgroundTask>> tasks;
    for (int w = 0; w < workers; ++w) {
        tasks.push_back(std::make_unique<BackgroundTask>(&stop));
        if (!tasks.back()->Start(work, fail) && w == 0)
            work(); // not even one thread to be had: the controls run here
    }
    for (auto& task : tasks)
        task->Wait();

    if (failure == SignificanceStatus::kFailed)
        return Failed(result, failureText);
    if (failure == SignificanceStatus::kCancelled ||
        (cancel && cancel->load(std::memory_order_relaxed) && stop.load())) {
        result.status = SignificanceStatus::kCancelled;
        result.bests.clear();
        result.compacts.clear();
    }
    return result;
}

SignificanceResult MergeSignificance(std::vector<SignificanceResult> parts, int* failedPart) {
    SignificanceResult merged;
    const auto refuse = [&](int part, std::string why) {
        if (failedPart)
            *failedPart = part;
        return Failed(merged, std::move(why));
    };
    if (failedPart)
        *failedPart = -1;
    if (parts.empty())
        return refuse(-1, "no parts to merge");
    std::vector<int> order(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return parts[static_cast<std::size_t>(a)].firstControl <
               parts[static_cast<std::size_t>(b)].firstControl;
    });
    // Every part is compared with the first one given.
    const SignificanceResult& head = parts.front();
    merged.subject = head.subject;
    merged.kind = head.kind;
    merged.controlText = head.controlText;
    merged.seed = head.seed;
    merged.controls = head.controls;
    merged.real = head.real;
    merged.threshold = head.threshold;
    merged.realCompact = head.realCompact;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const SignificanceResult& part = parts[i];
        const int at = static_cast<int>(i);
        if (part.status != SignificanceStatus::kDone)
            return refuse(at, "it did not finish");
        if (part.subject != head.subject)
            return refuse(at, std::string("it comes from another search (") +
                                  (part.subject.words != head.subject.words   ? "other words"
                                   : part.subject.range != head.subject.range ? "another range"
                                                                              : "other options") +
                                  ")");
        if (part.kind != head.kind || part.controlText != head.controlText)
            return refuse(at, "its control texts are of another kind");
        if (part.seed != head.seed || part.controls != head.controls)
            return refuse(at, "it comes from a run with another seed or number of controls");
        if (part.real != head.real || part.threshold != head.threshold ||
            part.realCompact != head.realCompact)
            return refuse(at, "its real text's answer differs: it searched another text");
    }
    for (const int at : order) {
        const SignificanceResult& part = parts[static_cast<std::size_t>(at)];
        const int held = static_cast<int>(merged.bests.size());
        if (part.firstControl < held)
            return refuse(at, "it holds controls another part holds too");
        if (part.firstControl > held)
            return refuse(-1, "controls " + std::to_string(held + 1) + " to " +
                                  std::to_string(part.firstControl) + " are in no part");
        merged.bests.insert(merged.bests.end(), part.bests.begin(), part.bests.end());
        merged.compacts.insert(merged.compacts.end(), part.compacts.begin(), part.compacts.end());
    }
    if (static_cast<int>(merged.bests.size()) != merged.controls)
        return refuse(-1, "controls " + std::to_string(merged.bests.size() + 1) + " to " +
                              std::to_string(merged.controls) + " are in no part");
    return merged;
}

} // namespace tavlon
