/*
 * Turns each engine notification into a queued call on the receiver's thread; results share one
 * batch in pending_ under mutex_, which TakePending empties.
 */
#include "gui/els/els_search_bridge.h"

#include <QMetaObject>
#include <QObject>

namespace tavlon::gui {

ElsSearchBridge::ElsSearchBridge(QObject* receiver, Handlers handlers)
    : receiver_(receiver), handlers_(std::move(handlers)) {}

std::vector<ElsResult> ElsSearchBridge::TakePending() {
    std::lock_guard lock(mutex_);
    std::vector<ElsResult> taken;
    // Swapping leaves pending_ empty, so the next OnResult counts as a batch's first and posts a
    // new resultsPending call.
    taken.swap(pending_);
    return taken;
}

void ElsSearchBridge::OnResult(const ElsResult& result) {
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        // Read under the lock that TakePending's swap holds, so a result added to a non-empty
        // batch is taken by a later TakePending.
        first = pending_.empty();
        pending_.push_back(result);
    }
    // A batch that is not empty already has its call on the way.
    if (first)
        QMetaObject::invokeMethod(
            receiver_, [this] { handlers_.resultsPending(); }, Qt::QueuedConnection);
}

void ElsSearchBridge::OnWordsScanned() {
    QMetaObject::invokeMethod(
        receiver_, [this] { handlers_.wordsScanned(); }, Qt::QueuedConnection);
}

void ElsSearchBridge::OnSearchDone(int code) {
    QMetaObject::invokeMethod(
        receiver_, [this, code] { handlers_.searchDone(code); }, Qt::QueuedConnection);
}

} // namespace tavlon::gui
