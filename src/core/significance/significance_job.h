#pragma once
// A significance test run in the background for a window: started once with its query, read
// while it runs (progress), cancelled, and handed over when it has ended. Its end is told to
// the window by a call the worker makes as its last act (which the window posts to its own
// thread), so the worker never waits for the window and a window that closes only cancels and
// waits. Runs through a BackgroundTask (base/background_task.h).

#include "base/background_task.h"
#include "significance/significance_run.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

namespace tavlon {

class SignificanceJob {
public:
    SignificanceJob() = default;
    // Cancels a running test and waits for its worker.
    ~SignificanceJob();
    SignificanceJob(const SignificanceJob&) = delete;
    SignificanceJob& operator=(const SignificanceJob&) = delete;

    // Starts the test of query; false when one was started before. The job keeps its own copy
    // of everything the query points at (an imported text's translation table), so the owner
    // of the query may go while the test runs.
    // ended runs on the worker once Finished() is true, as its last act; it must not wait for
    // the thread that owns the job.
    bool Start(SignificanceQuery query, std::function<void()> ended = {});
    void Cancel();
    // Waits until the test has ended.
    void Wait();

    // The test has ended (done, cancelled or failed, out of memory too): Result() holds its
    // answer.
    bool Finished() const { return finished_.load(std::memory_order_acquire); }
    const SignificanceProgress& Progress() const { return progress_; }
    // Only once Finished().
    const SignificanceResult& Result() const { return result_; }

private:
    void Finish();

    SignificanceQuery query_;
    std::function<void()> ended_;
    std::array<std::uint8_t, 256> table_{};
    SignificanceProgress progress_;
    SignificanceResult result_;
    std::atomic<int> cancel_{0};
    std::atomic<bool> finished_{false};
    bool started_ = false;
    BackgroundTask task_{&cancel_}; // last: it ends the worker before the rest goes
};

} // namespace tavlon
