#pragma once
// Calls handed from a worker to the owner's thread, the worker waiting until each has run:
// what a window's blocking cross-thread call does, without a window.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace tavlon::test {

class BlockingHandOff {
public:
    // On the worker: runs call on the owner's thread and returns once it has run there.
    void Send(std::function<void()> call) {
        std::unique_lock lock(mutex_);
        const std::uint64_t ticket = ++sent_;
        pending_.push_back(std::move(call));
        changed_.notify_all();
        changed_.wait(lock, [&] { return done_ >= ticket; });
    }

    // On the owner: runs every call handed over so far, or waits up to period for one (the
    // period only bounds how long the owner goes without looking at anything else).
    void Dispatch(std::chrono::milliseconds period = std::chrono::milliseconds(5)) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, period, [&] { return !pending_.empty(); });
        while (!pending_.empty()) {
            std::function<void()> call = std::move(pending_.front());
            pending_.pop_front();
            lock.unlock();
            call();
            lock.lock();
            ++done_;
            changed_.notify_all();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> pending_;
    std::uint64_t sent_ = 0;
    std::uint64_t done_ = 0;
};

} // namespace tavlon::test
