/*
 * Runs one significance test on a BackgroundTask worker. Start copies what the query points at
 * into the job, the worker stores result_, and Finish raises finished_ before calling ended_ as
 * its last act. The destructor cancels and waits, so the worker never outlives the members it
 * writes.
 */
#include "significance/significance_job.h"

#include <algorithm>
#include <utility>

namespace tavlon {

SignificanceJob::~SignificanceJob() {
    Cancel();
    Wait();
}

bool SignificanceJob::Start(SignificanceQuery query, std::function<void()> ended) {
    if (started_)
        return false;
    query_ = std::move(query);
    if (query_.params.translationTable) {
        // Copies table_.size() (256) entries, so the caller's table must hold that many; the query
        // then points at the job's own copy.
        std::copy_n(query_.params.translationTable, table_.size(), table_.begin());
        query_.params.translationTable = table_.data();
    }
    // RunSignificance sets its own locator, so none from the caller is kept.
    query_.params.locator = nullptr;
    ended_ = std::move(ended);
    started_ = task_.Start(
        [this] {
            result_ = RunSignificance(query_, &progress_, &cancel_);
            Finish();
        },
        // Memory too short for the text itself: a failed test, which the window shows.
        [this](const std::exception_ptr& failure) {
            result_ = SignificanceResult();
            result_.status = SignificanceStatus::kFailed;
            result_.error = DescribeFailure(failure);
            Finish();
        });
    return started_;
}

void SignificanceJob::Finish() {
    // The release store pairs with the acquire in Finished(): a thread that sees true also sees
    // result_.
    finished_.store(true, std::memory_order_release);
    task_.BeginLastReport();
    if (ended_)
        ended_();
}

void SignificanceJob::Cancel() {
    task_.Cancel();
}

void SignificanceJob::Wait() {
    task_.Wait();
}

} // namespace tavlon
