#pragma once
// The ELS engine's client calls handed to a window on the interface thread. The worker never
// waits for the window: a result is copied into a pending batch under a lock, and only the
// first result of a batch posts a call, so a search that finds tens of thousands of results
// makes a few hundred cross-thread calls, not one per result. The other two notifications are
// posted in order behind the results, so a window hears "done" only after every result.
//
// Posted calls go to the receiver's thread and are dropped if the receiver is destroyed
// first; the receiver must make sure the worker has ended (CWordSearch::Wait) before the
// bridge goes.

#include "els/els_result.h"
#include "els/word_search.h"

#include <functional>
#include <mutex>
#include <vector>

class QObject;

namespace tavlon::gui {

class ElsSearchBridge : public SearchClient {
public:
    struct Handlers {
        std::function<void()> resultsPending; // TakePending has something
        std::function<void()> wordsScanned;
        std::function<void(int code)> searchDone;
    };

    ElsSearchBridge(QObject* receiver, Handlers handlers);

    // The results that arrived since the last call, in arrival order.
    std::vector<ElsResult> TakePending();

    void OnResult(const ElsResult& result) override;
    void OnWordsScanned() override;
    void OnSearchDone(int code) override;

private:
    QObject* receiver_;
    Handlers handlers_;
    std::mutex mutex_;
    std::vector<ElsResult> pending_;
};

} // namespace tavlon::gui
