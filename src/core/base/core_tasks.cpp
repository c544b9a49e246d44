#include "base/core_tasks.h"

#include "base/background_task.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tavlon {

unsigned CoreCount() {
    return std::max(1u, std::thread::hardware_concurrency());
}

void RunOnCores(unsigned threads, std::size_t count, const std::function<void(std::size_t)>& run) {
    std::atomic<std::size_t> next{0};
    std::atomic<int> stop{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto work = [&] {
        for (std::size_t i; !stop.load(std::memory_order_relaxed) &&
                            (i = next.fetch_add(1, std::memory_order_relaxed)) < count;)
            run(i);
    };
    auto fail = [&](const std::exception_ptr& thrown) {
        std::lock_guard lock(failureMutex);
        if (!failure)
            failure = thrown;
        stop = 1;
    };
    const std::size_t helpers =
        std::min<std::size_t>(std::max(threads, 1u) - 1, count ? count - 1 : 0);
    {
        // After everything the helpers read: leaving early (a throw here) stops and joins them.
        std::vector<std::unique_ptr<BackgroundTask>> tasks;
        for (std::size_t h = 0; h < helpers; ++h) {
            tasks.push_back(std::make_unique<BackgroundTask>(&stop));
            if (!tasks.back()->Start(work, fail))
                break; // no more threads to be had: the ones started and this one share the rest
        }
        try {
            work();
        } catch (...) {
            fail(std::current_exception());
        }
        for (auto& task : tasks)
            task->Wait();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tavlon
