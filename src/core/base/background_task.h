#pragma once
// BackgroundTask: runs an engine's work on a worker thread of its own, one piece of work at a
// time, and always joins that thread; it never detaches one. Every engine (ELS, gematria,
// concordance, import) runs its searches through one, so they all start, cancel, wait and end
// the same way.
//
// The contract:
//   - Start(work) runs work on a new thread. It is refused (false) while earlier work has not
//     returned. The one exception is the worker's own thread: an engine's client that starts
//     the next search from inside the last notification of the current one (the engine has
//     already given itself up) gets its work queued, and the same thread runs it right after
//     the current work returns. One such follow-up at a time.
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
// Closing a window while its engine runs. The window hears the engine through blocking
// cross-thread calls (the worker waits until the window's thread has handled each
// notification), so the window's thread must not simply block in Wait: the worker may be
// inside a notification that only the window's thread can answer, and both would wait for
// ever. The window cancels, keeps dispatching its events until Busy() is false, and only then
// waits (which now just joins the ended thread) and destroys the engine:
//
//     engine.Cancel();
//     while (engine.Busy())
//         QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
//     engine.Wait();

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tavlon {

class BackgroundTask {
public:
    using Work = std::function<void()>;

    // cancel: the engine's cancel flag (may be none); it must outlive the task.
    explicit BackgroundTask(std::atomic<int>* cancel = nullptr) : cancel_(cancel) {}
    // Cancels, then waits for the work to return. Not from the worker's own thread (see above).
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // Runs work on a new thread (after joining the one of the last work), or, from inside the
    // running work on its own thread, right after it. Refused (false) while earlier work has
    // not returned, when a follow-up is already queued, or once the task is being destroyed.
    bool Start(Work work);
    void Cancel();
    // Waits until the work has returned and joins its thread. False, with an "E_FAIL: " line,
    // from the worker's own thread.
    bool Wait();

    bool Busy() const;
    // Whether the calling thread is the one running the work.
    bool OnWorkerThread() const;

private:
    void Serve(Work work);
    bool OnWorkerThreadLocked() const;

    std::atomic<int>* cancel_;
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::thread thread_;
    std::thread::id workerId_; // while busy: the thread running the work
    bool busy_ = false;
    bool closing_ = false;
    Work next_; // a follow-up started from inside the running work
};

} // namespace tavlon
