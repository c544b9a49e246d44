// The hand-off from engine workers to windows: items arrive in batches and in order, a call
// posted after the last item arrives after it, the worker never waits for the window, and
// nothing reaches a receiver that has gone.

#include "gui/base/batch_relay.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using tavlon::gui::BatchRelay;
using tavlon::gui::PostedCalls;

namespace {

class BatchRelayTest : public QObject {
    Q_OBJECT
private slots:
    void itemsArriveInOrderAndTheEndAfterThem() {
        QObject window;
        std::vector<int> seen;
        int pendingCalls = 0;
        bool endedAfterAll = false;
        BatchRelay<int> relay(&window, [&] {
            ++pendingCalls;
            for (int item : relay.TakePending())
                seen.push_back(item);
        });
        constexpr int kItems = 20000;
        // The worker pushes everything and posts its end without once waiting for the window,
        // whose thread is blocked in join meanwhile.
        std::thread worker([&] {
            for (int i = 0; i < kItems; ++i)
                relay.Push(i);
            relay.Post([&] { endedAfterAll = seen.size() == kItems; });
        });
        worker.join();
        QVERIFY(seen.empty()); // nothing runs on the window's thread before its loop does
        QTRY_VERIFY(endedAfterAll);
        QCOMPARE(int(seen.size()), kItems);
        for (int i = 0; i < kItems; ++i)
            QCOMPARE(seen[size_t(i)], i);
        // One call per batch, not per item: the whole run was one batch here.
        QCOMPARE(pendingCalls, 1);
    }

    void aBatchTakenEarlyLeavesLaterCallsEmptyHanded() {
        QObject window;
        int calls = 0;
        std::vector<int> seen;
        BatchRelay<int> relay(&window, [&] {
            ++calls;
            for (int item : relay.TakePending())
                seen.push_back(item);
        });
        relay.Push(1);
        // The window takes the batch itself (a search that ends drains what waits) ...
        QCOMPARE(relay.TakePending(), std::vector<int>{1});
        relay.Push(2); // ... so this starts a new batch with a call of its own.
        QTRY_COMPARE(calls, 2);
        QCOMPARE(seen, std::vector<int>{2});
    }

    void callsToAReceiverThatHasGoneAreDropped() {
        auto window = std::make_unique<QObject>();
        std::atomic<int> ran{0};
        PostedCalls calls(window.get());
        calls.Post([&] { ++ran; });
        window.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(ran.load(), 0);
    }
};

} // namespace

QTEST_MAIN(BatchRelayTest)
#include "batch_relay_test.moc"
