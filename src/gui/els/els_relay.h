#pragma once
// The ELS engine's client calls handed to a window on the interface thread through the one
// relay every engine uses (gui/base/batch_relay.h): results in batches, "words scanned" and
// "done" posted behind the results that came before them. The worker never waits for the
// window. The window must end the worker (CWordSearch::Wait) before the relay goes.

#include "gui/base/batch_relay.h"

#include "els/els_result.h"
#include "els/word_search.h"

#include <functional>
#include <utility>
#include <vector>

namespace tavlon::gui {

class ElsRelay : public SearchClient {
public:
    ElsRelay(QObject* receiver, std::function<void()> resultsPending,
             std::function<void()> wordsScanned, std::function<void(int code)> searchDone)
        : batches_(receiver, std::move(resultsPending)), wordsScanned_(std::move(wordsScanned)),
          searchDone_(std::move(searchDone)) {}

    // The results that arrived since the last call, in arrival order.
    std::vector<ElsResult> TakePending() { return batches_.TakePending(); }

    void OnResult(const ElsResult& result) override { batches_.Push(result); }
    void OnWordsScanned() override { batches_.Post(wordsScanned_); }
    void OnSearchDone(int code) override {
        batches_.Post([this, code] { searchDone_(code); });
    }

private:
    BatchRelay<ElsResult> batches_;
    std::function<void()> wordsScanned_;
    std::function<void(int)> searchDone_;
};

} // namespace tavlon::gui
