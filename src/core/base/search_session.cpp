/*
 * Keeps a window's search state as flags and counters that change only through its calls. Begin
 * starts a search; NextStage, SetPercent and AddResults report progress; EndPart or Finish end it.
 * StartFailed undoes a Begin the engine refused. Begin does not clear finished_, so the texts
 * still describe the last search until a new one fails to start.
 */
#include "base/search_session.h"

#include "base/count_text.h"

#include <algorithm>

namespace tavlon {

bool SearchSession::Begin(int parts) {
    if (running_)
        return false;
    running_ = true;
    cancelRequested_ = false;
    cancelled_ = false;
    limitWord_.clear();
    stage_ = 0;
    // A count of zero or less is taken as one part, so a single EndPart still ends the search.
    partsLeft_ = std::max(parts, 1);
    percent_ = 0;
    resultCount_ = 0;
    return true;
}

void SearchSession::StartFailed() {
    running_ = false;
    cancelRequested_ = false;
    finished_ = false;
    cancelled_ = false;
    percent_ = 0;
}

void SearchSession::Cancel() {
    if (running_)
        cancelRequested_ = true;
}

void SearchSession::NextStage() {
    if (!running_)
        return;
    if (stage_ + 1 < static_cast<int>(texts_.stages.size()))
        ++stage_;
    percent_ = 0;
}

bool SearchSession::SetPercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (!running_ || percent == percent_)
        return false;
    percent_ = percent;
    return true;
}

bool SearchSession::EndPart() {
    if (!running_)
        return false;
    if (--partsLeft_ > 0)
        return false;
    Finish();
    return true;
}

void SearchSession::Finish() {
    // Only a repeated Finish after a finished search does nothing. Finish on a session that never
    // began still marks it finished, with the bar at 100.
    if (!running_ && finished_)
        return;
    // A cancel pressed during the search becomes cancelled_, and the request is cleared for the
    // next search.
    cancelled_ = cancelRequested_;
    running_ = false;
    cancelRequested_ = false;
    finished_ = true;
    partsLeft_ = 0;
    percent_ = cancelled_ ? 0 : 100;
}

std::string SearchSession::CountText() const {
    if (!running_ && !finished_)
        return {};
    std::string text = CountOf(resultCount_, "result");
    // A reached limit is reported instead of a cancel when both happened.
    if (!limitWord_.empty())
        text += ", limit reached for " + limitWord_;
    else if (!running_ && cancelled_)
        text += ", search cancelled";
    return text;
}

const std::string& SearchSession::StatusText() const {
    if (running_ && stage_ < static_cast<int>(texts_.stages.size()))
        return texts_.stages[static_cast<std::size_t>(stage_)];
    return finished_ ? texts_.done : texts_.notStarted;
}

} // namespace tavlon
