#include "base/background_task.h"

#include "base/diagnostics.h"

#include <cstdlib>
#include <utility>

namespace tavlon {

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

bool BackgroundTask::Start(Work work) {
    std::lock_guard lock(mutex_);
    if (closing_ || !work)
        return false;
    if (busy_) {
        // From inside the running work: it is about to return, so its thread takes this up
        // next instead of joining itself.
        if (!OnWorkerThreadLocked() || next_)
            return false;
        next_ = std::move(work);
        return true;
    }
    // The last work has returned; its thread has nothing left to do but end.
    if (thread_.joinable())
        thread_.join();
    busy_ = true;
    // Under the lock, so that the new thread sees its own id when it asks.
    thread_ = std::thread(&BackgroundTask::Serve, this, std::move(work));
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

void BackgroundTask::Serve(Work work) {
    for (;;) {
        work();
        work = nullptr; // what it holds goes before anyone hears that the work has returned
        std::lock_guard lock(mutex_);
        if (!next_) {
            busy_ = false;
            // Cleared while the thread still exists: a thread id is only reused after a join.
            workerId_ = std::thread::id();
            idle_.notify_all();
            return; // touches nothing of the task from here on
        }
        work = std::move(next_);
        next_ = nullptr;
    }
}

} // namespace tavlon
