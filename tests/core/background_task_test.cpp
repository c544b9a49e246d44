// BackgroundTask: one piece of work at a time on a thread it always joins, a follow-up started
// from inside the work, waiting or destroying from the worker's own thread, and work that
// throws.

#include "base/background_task.h"

#include "base/diagnostics.h"
#include "support/blocking_hand_off.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavlon {
namespace {

const std::string kSelfWait = "E_FAIL: BackgroundTask::Wait - called from its own worker thread";

TEST(BackgroundTask, RefusesASecondStartUntilTheWorkHasReturned) {
    std::atomic<int> cancel{0};
    BackgroundTask task(&cancel);
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    int runs = 0; // written by the works, read after Wait
    ASSERT_TRUE(task.Start([&] {
        ++runs;
        entered.set_value();
        released.wait();
    }));
    entered.get_future().wait();
    EXPECT_TRUE(task.Busy());
    EXPECT_FALSE(task.OnWorkerThread());
    EXPECT_FALSE(task.Start([&] { ++runs; }));
    release.set_value();
    EXPECT_TRUE(task.Wait());
    EXPECT_FALSE(task.Busy());

    // The next work gets a new thread once the last has returned; the flag stays the caller's.
    ASSERT_TRUE(task.Start([&] { ++runs; }));
    EXPECT_TRUE(task.Wait());
    EXPECT_TRUE(task.Wait()); // nothing left to wait for
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(cancel.load(), 0);
}

TEST(BackgroundTask, CancelAndDestroyEndTheWorkThroughItsFlag) {
    std::atomic<int> cancel{0};
    { // Cancel, then Wait
        BackgroundTask task(&cancel);
        std::promise<void> started;
        ASSERT_TRUE(task.Start([&] {
            started.set_value();
            while (!cancel.load())
                std::this_thread::yield();
        }));
        started.get_future().wait();
        task.Cancel();
        EXPECT_TRUE(task.Wait());
    }
    // The destructor cancels and waits; work that ends on the cancel cannot start more.
    cancel = 0;
    bool returned = false, followUpStarted = true;
    {
        BackgroundTask task(&cancel);
        std::promise<void> started;
        ASSERT_TRUE(task.Start([&] {
            started.set_value();
            while (!cancel.load())
                std::this_thread::yield();
            followUpStarted = task.Start([] {});
            returned = true;
        }));
        started.get_future().wait();
    }
    EXPECT_TRUE(returned);
    EXPECT_FALSE(followUpStarted);
}

TEST(BackgroundTask, AFollowUpStartedFromInsideTheWorkRunsOnItsThreadAfterIt) {
    BackgroundTask task;
    std::vector<std::string> order; // written on the worker only, read after Wait
    std::thread::id first, second;
    bool onWorker = false, queued = false, secondQueued = true, busyInFollowUp = false;
    ASSERT_TRUE(task.Start([&] {
        first = std::this_thread::get_id();
        onWorker = task.OnWorkerThread();
        queued = task.Start([&] {
            second = std::this_thread::get_id();
            busyInFollowUp = task.Busy();
            order.push_back("follow-up");
        });
        secondQueued = task.Start([] {}); // one follow-up at a time
        order.push_back("first returns");
    }));
    EXPECT_TRUE(task.Wait()); // waits for the follow-up too
    EXPECT_TRUE(onWorker);
    EXPECT_TRUE(queued);
    EXPECT_FALSE(secondQueued);
    EXPECT_TRUE(busyInFollowUp);
    EXPECT_EQ(order, (std::vector<std::string>{"first returns", "follow-up"}));
    EXPECT_EQ(first, second);
    EXPECT_FALSE(task.Busy());
}

TEST(BackgroundTask, WaitFromTheWorkerIsRefusedNotADeadlock) {
    DiagnosticCapture diagnostics;
    BackgroundTask task;
    bool waited = true;
    ASSERT_TRUE(task.Start([&] { waited = task.Wait(); }));
    EXPECT_TRUE(task.Wait());
    EXPECT_FALSE(waited);
    EXPECT_EQ(diagnostics.Lines(), std::vector<std::string>{kSelfWait});
}

TEST(BackgroundTask, BusyUntilTheLastNotificationHandedToTheOwnerHasReturned) {
    // An engine clears its in-progress flag, then hands its last notification to the owner's
    // thread and waits for it there, as a window's blocking call does. The closing owner
    // cancels and keeps dispatching until the task is idle; a plain Wait would never return.
    test::BlockingHandOff handOff;
    std::atomic<int> cancel{0}, inProgress{1};
    auto task = std::make_unique<BackgroundTask>(&cancel);
    bool notified = false, busyDuringNotification = false;
    int inProgressDuringNotification = -1;
    ASSERT_TRUE(task->Start([&] {
        while (!cancel.load())
            std::this_thread::yield();
        inProgress = 0;
        handOff.Send([&] {
            notified = true;
            inProgressDuringNotification = inProgress.load();
            busyDuringNotification = task->Busy();
        });
    }));
    task->Cancel();
    while (task->Busy())
        handOff.Dispatch();
    task.reset();
    EXPECT_TRUE(notified);
    EXPECT_EQ(inProgressDuringNotification, 0);
    EXPECT_TRUE(busyDuringNotification);
}

TEST(BackgroundTask, DestroyedRightAfterTheLastNotification) {
    // The owner hears the end on the worker's thread and destroys the task at once, while the
    // worker is still returning through it.
    for (int round = 0; round < 20; ++round) {
        auto task = std::make_unique<BackgroundTask>();
        std::promise<void> notified;
        std::vector<int> state(64, round);
        ASSERT_TRUE(task->Start([&] {
            state.assign(64, -round);
            notified.set_value();
        }));
        notified.get_future().wait();
        task.reset();
        EXPECT_EQ(state[63], -round);
    }
}

TEST(BackgroundTask, WaitForTellsWhetherTheWorkHasReturned) {
    BackgroundTask task;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ASSERT_TRUE(task.Start([&] { released.wait(); }));
    EXPECT_FALSE(task.WaitFor(std::chrono::milliseconds(20)));
    release.set_value();
    EXPECT_TRUE(task.WaitFor(std::chrono::minutes(1)));
    EXPECT_FALSE(task.Busy());
    EXPECT_TRUE(task.Wait());
}

TEST(BackgroundTask, AWorkThatThrowsGetsItsFailureReportInsteadOfEndingTheProgram) {
    const std::string failed = "E_FAIL: BackgroundTask - the work failed: ";
    struct Case {
        const char* name;
        std::function<void(BackgroundTask&)> work;
        bool withFailure;
        bool failureThrows;
        std::vector<std::string> reported; // what the failure report was given
        std::vector<std::string> diagnostics;
    } cases[] = {
        {"out of memory",
         [](BackgroundTask&) { throw std::bad_alloc(); },
         true,
         false,
         {"insufficient memory"},
         {failed + "insufficient memory"}},
        {"an exception",
         [](BackgroundTask&) { throw std::runtime_error("the disk is gone"); },
         true,
         false,
         {"the disk is gone"},
         {failed + "the disk is gone"}},
        {"not an exception",
         [](BackgroundTask&) { throw 7; },
         true,
         false,
         {"an unknown failure"},
         {failed + "an unknown failure"}},
        {"after the last report began",
         [](BackgroundTask& task) {
             task.BeginLastReport();
             throw std::runtime_error("the owner is gone");
         },
         true,
         false,
         {},
         {"E_FAIL: BackgroundTask - the last notification threw: the owner is gone"}},
        {"without a failure report",
         [](BackgroundTask&) { throw std::bad_alloc(); },
         false,
         false,
         {},
         {failed + "insufficient memory"}},
        {"and so does the failure report",
         [](BackgroundTask&) { throw std::bad_alloc(); },
         true,
         true,
         {"insufficient memory"},
         {failed + "insufficient memory",
          "E_FAIL: BackgroundTask - the failure report threw: the window is gone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiagnosticCapture diagnostics;
        BackgroundTask task;
        std::vector<std::string> reported; // on the worker only, read after Wait
        BackgroundTask::Failure failure;
        if (c.withFailure)
            failure = [&](const std::exception_ptr& thrown) {
                reported.push_back(DescribeFailure(thrown));
                if (c.failureThrows)
                    throw std::runtime_error("the window is gone");
            };
        ASSERT_TRUE(task.Start([&] { c.work(task); }, failure));
        EXPECT_TRUE(task.Wait());
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(diagnostics.Lines(), c.diagnostics);
        // The task is free for the next work.
        bool ran = false;
        ASSERT_TRUE(task.Start([&] { ran = true; }));
        EXPECT_TRUE(task.Wait());
        EXPECT_TRUE(ran);
    }
}

TEST(BackgroundTask, AFollowUpQueuedByALastReportThatThrowsKeepsItsOwnFailureReport) {
    // The first work's report starts the next work and then throws: the first work is not
    // answered again, and the follow-up that fails before its report gets its own.
    DiagnosticCapture diagnostics;
    BackgroundTask task;
    std::vector<std::string> reports; // on the worker only, read after Wait
    auto failure = [&](const char* which) {
        return [&reports, which](const std::exception_ptr&) { reports.push_back(which); };
    };
    ASSERT_TRUE(task.Start(
        [&] {
            task.BeginLastReport();
            reports.push_back("first's last report");
            EXPECT_TRUE(task.Start([] { throw std::bad_alloc(); }, failure("follow-up failed")));
            throw std::runtime_error("the owner is gone");
        },
        failure("first failed")));
    EXPECT_TRUE(task.Wait());
    EXPECT_EQ(reports, (std::vector<std::string>{"first's last report", "follow-up failed"}));
    EXPECT_EQ(diagnostics.Lines().size(), 2u);
}

TEST(BackgroundTaskDeathTest, DestroyedFromItsOwnWorkerStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* task = new BackgroundTask;
            std::promise<void> never;
            task->Start([task] { delete task; });
            never.get_future().wait(); // until the worker stops the program
        },
        "E_FAIL: BackgroundTask destroyed from its own worker thread");
}

} // namespace
} // namespace tavlon
