#include "significance/significance_run.h"

#include "base/background_task.h"
#include "corpus/text_index.h"

#include <algorithm>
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

// The engine wants a locator for its results' places; the test reads only their sizes.
class NoLocations : public TextIndex {
public:
    NoLocations() : TextIndex(1) {}
    bool FormatLocation(std::uint32_t, std::string&) override { return false; }
    bool PlaceName(std::uint32_t, std::string&) override { return false; }
};

// Keeps the most compact result of one search and tells when the search has ended.
class BestClient : public SearchClient {
public:
    void Reset() {
        std::lock_guard lock(mutex_);
        best_.reset();
        code_ = -1;
    }
    void OnResult(const ElsResult& result) override {
        // The proximity the result list shows, squared: the width and height in letters.
        const auto rows = static_cast<std::uint64_t>(std::max(result.height, 0));
        const auto columns = static_cast<std::uint64_t>(std::max(result.width, 0));
        const std::uint64_t squared = rows * rows + columns * columns;
        std::lock_guard lock(mutex_);
        if (!best_ || squared < *best_)
            best_ = squared;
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

private:
    std::mutex mutex_;
    std::condition_variable done_;
    BestMatrix best_;
    int code_ = -1;
};

// One search of the query's words over letters; nothing on failure or cancel, with status
// saying which.
struct SearchOutcome {
    SignificanceStatus status = SignificanceStatus::kDone;
    BestMatrix best;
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
                         const std::atomic<int>* cancel) {
        SearchOutcome outcome;
        client_.Reset();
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

} // namespace

std::optional<std::pair<int, int>> PartControls(int controls, int part, int parts) {
    if (controls < 0 || parts < 1 || part < 1 || part > parts)
        return std::nullopt;
    const auto bound = [&](int i) { return static_cast<int>(std::int64_t(controls) * i / parts); };
    return std::make_pair(bound(part - 1), bound(part));
}

SignificanceResult RunSignificance(const SignificanceQuery& query, SignificanceProgress* progress,
                                   const std::atomic<int>* cancel) {
    SignificanceResult result;
    result.kind = query.kind;
    result.seed = query.seed;
    result.controls = query.controls;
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
    {
        ControlSearcher searcher(query, params);
        SearchOutcome real = searcher.Search(coded, cancel);
        if (real.status == SignificanceStatus::kFailed)
            return Failed(result, real.error);
        if (real.status == SignificanceStatus::kCancelled) {
            result.status = SignificanceStatus::kCancelled;
            return result;
        }
        result.real = real.best;
    }

    result.bests.assign(static_cast<std::size_t>(count), std::nullopt);
    std::atomic<int> next{0};
    std::atomic<int> stop{0}; // a cancel or a failure: no worker starts another control
    std::mutex failureMutex;
    SignificanceStatus failure = SignificanceStatus::kDone;
    std::string failureText;

    auto work = [&] {
        ControlSearcher searcher(query, params);
        StoredText control = base; // the range is made afresh for each control
        auto letters = std::make_shared<std::vector<std::uint8_t>>(*coded);
        for (;;) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                stop = 1;
            const int i = next.fetch_add(1);
            if (stop.load() || i >= count)
                return;
            const int index = result.firstControl + i;
            std::copy(base.bytes.begin() + first, base.bytes.begin() + end + 1,
                      control.bytes.begin() + first);
            MakeControl(control, first, end, query.kind, query.seed,
                        static_cast<std::uint64_t>(index));
            CodeLetters(control, table, first, end, *letters);
            SearchOutcome outcome = searcher.Search(letters, cancel);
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
    }
    return result;
}

SignificanceResult MergeSignificance(std::vector<SignificanceResult> parts) {
    SignificanceResult merged;
    if (parts.empty())
        return Failed(merged, "no parts to merge");
    std::sort(parts.begin(), parts.end(),
              [](const SignificanceResult& a, const SignificanceResult& b) {
                  return a.firstControl < b.firstControl;
              });
    const SignificanceResult& head = parts.front();
    merged.kind = head.kind;
    merged.seed = head.seed;
    merged.controls = head.controls;
    merged.real = head.real;
    for (const auto& part : parts) {
        if (part.status != SignificanceStatus::kDone)
            return Failed(merged, "a part did not finish");
        if (part.kind != head.kind || part.seed != head.seed || part.controls != head.controls ||
            part.real != head.real)
            return Failed(merged, "the parts come from different runs");
        if (part.firstControl != static_cast<int>(merged.bests.size()))
            return Failed(merged, "the parts overlap or leave controls out");
        merged.bests.insert(merged.bests.end(), part.bests.begin(), part.bests.end());
    }
    if (static_cast<int>(merged.bests.size()) != merged.controls)
        return Failed(merged, "the parts overlap or leave controls out");
    return merged;
}

} // namespace tavlon
