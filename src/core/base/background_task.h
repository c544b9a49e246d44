#pragma once
// BackgroundTask: runs an engine's work on a worker thread of its own, one piece of work at a
// time, and always joins that thread; it never detaches one. Every engine (ELS, gematria,
// concordance, import, significance) runs its searches through one, so they all start, cancel,
// wait, fail and end the same way.
//
// The contract:
//   - Start(work, failure) runs work on a new thread. It is refused (false) while earlier work
//     has not returned. The one exception is the worker's own thread: an engine's client that
//     starts the next search from inside the last notification of the current one (the engine
//     has already given itself up) gets its work queued, and the same thread runs it right
//     after the current work returns. One such follow-up at a time.
//   - Work that throws (std::bad_alloc from a big scan, or anything a client's notification
//     throws) does not end the program: the task writes an "E_FAIL: " line and hands what was
//     thrown to failure, on the worker's thread, which makes the engine's failure report in
//     place of the last notification the work did not make. A work marks the start of its own
//     last notification with BeginLastReport; a throw after that (out of the notification
//     itself) gets the "E_FAIL: " line alone, so the owner hears the end exactly once. What
//     failure throws is written down and dropped.
//   - Cancel() sets the cancel flag the task was given; the work looks at it and ends soon,
//     with its usual last notification. Start never clears the flag: that is the engine's.
//   - Busy() is true from Start until the work, queued follow-ups included, has returned:
//     its last client notification has returned too. Wait() blocks until then and joins the
//     thread. Wait from the worker's own thread is refused (false, with an "E_FAIL: " line),
//     since the work would be waiting for itself.
//   - An engine restarted from another thread once its worker has given it up (cleared its
//     in-progress flag, so the worker is in or past its last notification) waits for the task
//     first, then starts: short, since the work is about to return, but it must not happen on
//     a thread that the last notification is waiting on.
//   - The destructor cancels and waits, and refuses new starts meanwhile. Destroying the task
//     from its own worker thread (an engine deleted from inside its own notification) could
//     neither join nor go on safely, since the worker returns into the destroyed task: it
//     writes an "E_FAIL: " line and stops the program, as destroying a running std::thread
//     does. Hand the deletion to another thread instead.
//
// Closing a window while its engine runs. The window hears the engine only through calls the
// worker posts to the window's thread (the desktop program's one relay, gui/base/batch_relay.h),
// and the worker never waits for them. So the window's thread may simply cancel and wait: the
// worker ends on its own, and the calls it posted meanwhile are dropped with the window.
//
//     engine.Cancel();
//     engine.Wait();

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace tavlon {

// What a failed work threw, in words for a message: "insufficient memory" for std::bad_alloc,
// an exception's what() otherwise.
std::string DescribeFailure(const std::exception_ptr& failure);

class BackgroundTask {
public:
    using Work = std::function<void()>;
    // The engine's failure report for work that threw before its last notification.
    using Failure = std::function<void(const std::exception_ptr&)>;

    // cancel: the engine's cancel flag (may be none); it must outlive the task.
    explicit BackgroundTask(std::atomic<int>* cancel = nullptr) : cancel_(cancel) {}
    // Cancels, then waits for the work to return. Not from the worker's own thread (see above).
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // Runs work on a new thread (after joining the one of the last work), or, from inside the
    // running work on its own thread, right after it. Refused (false) while earlier work has
    // not returned, when a follow-up is already queued, once the task is being destroyed, or
    // when no thread can be had (with an "E_FAIL: " line). Without a failure report, a throw
    // gets its "E_FAIL: " line alone.
    bool Start(Work work, Failure failure = {});
    void Cancel();
    // Waits until the work has returned and joins its thread. False, with an "E_FAIL: " line,
    // from the worker's own thread.
    bool Wait();
    // Waits at most timeout for the work to return; true when it has (Wait then only joins).
    // False at once from the worker's own thread.
    bool WaitFor(std::chrono::milliseconds timeout);
    // Called by the work, on its thread, as its last notification begins: a throw from here
    // on is no longer answered with the failure report.
    void BeginLastReport();

    bool Busy() const;
    // Whether the calling thread is the one running the work.
    bool OnWorkerThread() const;

private:
    struct Job {
        Work work;
        Failure failure;
    };
    void Serve(Job job);
    // Runs one job; what it throws ends here.
    void RunGuarded(const Job& job);
    bool OnWorkerThreadLocked() const;

    std::atomic<int>* cancel_;
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::thread thread_;
    std::thread::id workerId_; // while busy: the thread running the work
    bool busy_ = false;
    bool closing_ = false;
    Job next_;                            // a follow-up started from inside the running work
    std::atomic<bool> lastReport_{false}; // the running job has begun its last notification
};

} // namespace tavlon
