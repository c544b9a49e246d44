#include "base/background_task.h"

#include "base/diagnostics.h"

#include <cstdlib>
#include <new>
#include <string_view>
#include <utility>

namespace tavlon {

namespace {

// Says what went wrong without letting anything more escape: the worker's thread must not end
// the program, even when memory is too short for the line itself.
void NoteFailure(std::string_view what, const std::exception_ptr& failure) noexcept {
    try {
        std::string line = "E_FAIL: BackgroundTask - ";
        line += what;
        line += ": ";
        line += DescribeFailure(failure);
        WriteDiagnostic(line);
    } catch (...) {
        // Nothing more can be said.
    }
}

} // namespace

std::string DescribeFailure(const std::exception_ptr& failure) {
    if (!failure)
        return "no failure";
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return "insufficient memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown failure";
    }
}

BackgroundTask::~BackgroundTask() {
    {
        std::lock_guard lock(mutex_);
        if (OnWorkerThreadLocked()) {
            // The worker would return into a task that is gone, and nobody could join it.
            WriteDiagnostic("E_FAIL: BackgroundTask destroyed from its own worker thread");
            std::abort();
        }
        // Before the cancel: work that ends because it saw the cancel cannot start more.
        closing_ = true;
    }
    Cancel();
    Wait();
}

bool BackgroundTask::Start(Work work, Failure failure) {
    std::lock_guard lock(mutex_);
    if (closing_ || !work)
        return false;
    if (busy_) {
        // From inside the running work: it is about to return, so its thread takes this up
        // next instead of joining itself.
        if (!OnWorkerThreadLocked() || next_.work)
            return false;
        next_ = {std::move(work), std::move(failure)};
        return true;
    }
    // The last work has returned; its thread has nothing left to do but end.
    if (thread_.joinable())
        thread_.join();
    try {
        // Under the lock, so that the new thread sees its own id when it asks.
        thread_ =
            std::thread(&BackgroundTask::Serve, this, Job{std::move(work), std::move(failure)});
    } catch (...) {
        // No thread (the process is at its limit, or out of memory): the engine is told no,
        // as when it is refused, rather than left waiting for a worker that never runs.
        NoteFailure("Start - no worker thread", std::current_exception());
        return false;
    }
    busy_ = true;
    workerId_ = thread_.get_id();
    return true;
}

void BackgroundTask::Cancel() {
    if (cancel_)
        cancel_->store(1);
}

bool BackgroundTask::Wait() {
    std::unique_lock lock(mutex_);
    if (OnWorkerThreadLocked()) {
        lock.unlock();
        WriteDiagnostic("E_FAIL: BackgroundTask::Wait - called from its own worker thread");
        return false;
    }
    idle_.wait(lock, [&] { return !busy_; });
    if (thread_.joinable())
        thread_.join();
    return true;
}

bool BackgroundTask::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (OnWorkerThreadLocked())
        return false;
    return idle_.wait_for(lock, timeout, [&] { return !busy_; });
}

void BackgroundTask::BeginLastReport() {
    lastReport_.store(true);
}

bool BackgroundTask::Busy() const {
    std::lock_guard lock(mutex_);
    return busy_;
}

bool BackgroundTask::OnWorkerThread() const {
    std::lock_guard lock(mutex_);
    return OnWorkerThreadLocked();
}

bool BackgroundTask::OnWorkerThreadLocked() const {
    return busy_ && workerId_ == std::this_thread::get_id();
}

void BackgroundTask::RunGuarded(const Job& job) {
    lastReport_.store(false);
    std::exception_ptr thrown;
    try {
        job.work();
        return;
    } catch (...) {
        thrown = std::current_exception();
    }
    if (lastReport_.load()) {
        // The owner has heard the end already; a second end would be one too many.
        NoteFailure("the last notification threw", thrown);
        return;
    }
    NoteFailure("the work failed", thrown);
    if (!job.failure)
        return;
    try {
        job.failure(thrown);
    } catch (...) {
        NoteFailure("the failure report threw", std::current_exception());
    }
}

void BackgroundTask::Serve(Job job) {
    for (;;) {
        RunGuarded(job);
        job = {}; // what it holds goes before anyone hears that the work has returned
        std::lock_guard lock(mutex_);
        if (!next_.work) {
            busy_ = false;
            // Cleared while the thread still exists: a thread id is only reused after a join.
            workerId_ = std::thread::id();
            idle_.notify_all();
            return; // touches nothing of the task from here on
        }
        job = std::move(next_);
        next_ = {};
    }
}

} // namespace tavlon
