#pragma once
// SearchSession: what a search window shows of its search, apart from the rows themselves. The
// ELS, gematria and text-search windows each keep one and draw from it: whether a search runs,
// which of its stages, the percentage of the bar, the status text, how many results arrived,
// and which buttons and commands are enabled. The window tells it what happened (begun, a stage
// ended, results arrived, cancel pressed, done); it holds no engine and no thread, so every
// state a window can be in is tested here.
//
// A search may run in parts that end on their own (the text search runs one worker per
// language); it is done when the last part has ended.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tavlon {

class SearchSession {
public:
    // The status texts: before any search, after one, and of each stage of a running search
    // (none: the window shows no status text).
    struct Texts {
        std::string notStarted;
        std::string done;
        std::vector<std::string> stages;
    };

    SearchSession() = default;
    explicit SearchSession(Texts texts) : texts_(std::move(texts)) {}

    // A search of parts parts starts: first stage, no results, the bar at 0. False (nothing
    // changed) while one runs.
    bool Begin(int parts = 1);
    // The engine refused to start what Begin announced: idle again, with no results and the
    // status text of a window that has not searched yet.
    void StartFailed();
    // Cancel was pressed: the search ends soon, and Cancel cannot be pressed again.
    void Cancel();
    // The running search moved on to its next stage: the bar starts again at 0.
    void NextStage();
    void AddResults(std::size_t count) { resultCount_ += count; }
    // A word passed the engine's limit of matches in one direction, which ends the search.
    void SetLimitReached(std::string word) { limitWord_ = std::move(word); }
    // The bar's position, 0..100; true when it changed (the window redraws only then).
    bool SetPercent(int percent);
    // One part of the running search has ended; true when that was the last (the search is
    // done, the window idle).
    bool EndPart();
    // The whole search has ended (every part at once): the bar full, or empty after a cancel.
    void Finish();

    bool Running() const { return running_; }
    bool CancelRequested() const { return cancelRequested_; }
    // The stage of the running search, from 0; -1 when idle.
    int Stage() const { return running_ ? stage_ : -1; }
    int Percent() const { return percent_; }
    std::size_t ResultCount() const { return resultCount_; }
    const std::string& StatusText() const;
    // How many results a search listed, and why it stopped when it did not end by itself:
    // "1,234 results", "12 results, search cancelled", "0 results, limit reached for WORD".
    // Empty before the first search.
    std::string CountText() const;
    // The last search ended because Cancel was pressed.
    bool Cancelled() const { return cancelled_; }

    // What the window enables.
    bool CanBegin() const { return !running_; }
    bool CanCancel() const { return running_ && !cancelRequested_; }
    // Export and the tests of the listed results: only between searches, and with rows.
    bool CanUseResults() const { return !running_ && resultCount_ > 0; }

private:
    Texts texts_;
    bool running_ = false;
    bool cancelRequested_ = false;
    bool finished_ = false;
    bool cancelled_ = false;
    std::string limitWord_;
    int stage_ = 0;
    int partsLeft_ = 0;
    int percent_ = 0;
    std::size_t resultCount_ = 0;
};

} // namespace tavlon
