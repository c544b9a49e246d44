#pragma once
// Hands items that a worker thread produces to an object on the interface thread in batches.
// The worker never waits: an item is copied into a pending batch under a lock, and only the
// first item of a batch posts a call, so a search that finds tens of thousands of items makes
// a few hundred cross-thread calls, not one per item. Calls posted through Post() travel the
// same queue, so a final notice posted after the last item arrives after it.
//
// Posted calls go to the receiver's thread and are dropped if the receiver is destroyed first;
// the receiver must make sure the worker has ended before the relay goes.

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace tavlon::gui {

template <typename Item> class BatchRelay {
public:
    // pending runs on the receiver's thread when TakePending has something.
    BatchRelay(QObject* receiver, std::function<void()> pending)
        : receiver_(receiver), pending_(std::move(pending)) {}
    BatchRelay(const BatchRelay&) = delete;
    BatchRelay& operator=(const BatchRelay&) = delete;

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
            QMetaObject::invokeMethod(
                receiver_, [this] { pending_(); }, Qt::QueuedConnection);
    }

    // From the worker: a call behind every item pushed so far.
    void Post(std::function<void()> call) {
        QMetaObject::invokeMethod(receiver_, std::move(call), Qt::QueuedConnection);
    }

    // The items that arrived since the last call, in arrival order.
    std::vector<Item> TakePending() {
        std::lock_guard lock(mutex_);
        std::vector<Item> taken;
        taken.swap(items_);
        return taken;
    }

private:
    QObject* receiver_;
    std::function<void()> pending_;
    std::mutex mutex_;
    std::vector<Item> items_;
};

} // namespace tavlon::gui
