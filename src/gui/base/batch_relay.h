#pragma once
// The one hand-off from an engine's worker thread to a window on the interface thread; every
// engine's client in the desktop program goes through it.
//
// PostedCalls: calls the worker posts to the window, run on the window's thread in the order
// they were posted. BatchRelay adds items that a worker produces fast (search results): the
// worker never waits; an item is copied into a pending batch under a lock, and only the first
// item of a batch posts a call, so a search that finds tens of thousands of items makes a few
// hundred cross-thread calls, not one per item. Calls posted through Post() travel the same
// queue, so a final notice posted after the last item arrives after it.
//
// Posted calls go to the receiver's thread and are dropped if the receiver is destroyed first;
// the receiver must make sure the worker has ended before the relay goes. Since the worker
// never waits for the window, a window that closes only cancels and waits for the worker: no
// event loop has to run meanwhile.

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace tavlon::gui {

class PostedCalls {
public:
    explicit PostedCalls(QObject* receiver) : receiver_(receiver) {}
    PostedCalls(const PostedCalls&) = delete;
    PostedCalls& operator=(const PostedCalls&) = delete;

    // From the worker: call runs on the receiver's thread, after every call posted before it.
    void Post(std::function<void()> call) {
        QMetaObject::invokeMethod(receiver_, std::move(call), Qt::QueuedConnection);
    }

private:
    QObject* receiver_;
};

template <typename Item> class BatchRelay : public PostedCalls {
public:
    // pending runs on the receiver's thread when TakePending has something.
    BatchRelay(QObject* receiver, std::function<void()> pending)
        : PostedCalls(receiver), pending_(std::move(pending)) {}

    // From the worker.
    void Push(Item item) {
        bool first = false;
        {
            std::lock_guard lock(mutex_);
            first = items_.empty();
            items_.push_back(std::move(item));
        }
        // A batch that is not empty already has its call on the way.
        if (first)
            Post([this] { pending_(); });
    }

    // The items that arrived since the last call, in arrival order.
    std::vector<Item> TakePending() {
        std::lock_guard lock(mutex_);
        std::vector<Item> taken;
        taken.swap(items_);
        return taken;
    }

private:
    std::function<void()> pending_;
    std::mutex mutex_;
    std::vector<Item> items_;
};

} // namespace tavlon::gui
