// The diagnostics sink: standard error by default, redirected and restored in scopes, whole
// lines from many threads at once.

#include "base/diagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace tavlon {
namespace {

// While the inner sink is in scope it takes lines ahead of the outer one, and leaving a scope
// restores the sink that came before it.
TEST(Diagnostics, RedirectsNestAndRestoreStandardError) {
    std::vector<std::string> outer, inner;
    {
        ScopedDiagnosticSink toOuter([&](std::string_view line) { outer.emplace_back(line); });
        WriteDiagnostic("E_FAIL: one");
        {
            ScopedDiagnosticSink toInner([&](std::string_view line) { inner.emplace_back(line); });
            WriteDiagnostic("E_FAIL: two");
        }
        WriteDiagnostic("E_FAIL: three");
    }
    EXPECT_EQ(outer, (std::vector<std::string>{"E_FAIL: one", "E_FAIL: three"}));
    EXPECT_EQ(inner, std::vector<std::string>{"E_FAIL: two"});

    testing::internal::CaptureStderr();
    WriteDiagnostic("E_FAIL: four");
    // With no sink installed, each line goes to standard error with a newline added.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "E_FAIL: four\n");
}

TEST(Diagnostics, LinesFromManyThreadsArriveWhole) {
    // 4 threads write 100 lines each, so exactly 400 whole lines are expected.
    DiagnosticCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i)
                WriteDiagnostic("E_FAIL: thread " + std::to_string(t) + " line " +
                                std::to_string(i));
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<std::string> lines = capture.Lines();
    ASSERT_EQ(lines.size(), 400u);
    std::vector<std::string> expected;
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 100; ++i)
            expected.push_back("E_FAIL: thread " + std::to_string(t) + " line " +
                               std::to_string(i));
    // The threads interleave in no fixed order, so both lists are sorted. Equality then shows
    // every line arrived once and unbroken.
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace tavlon
