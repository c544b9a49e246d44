/*
 * Sends each diagnostic line to one process-wide sink, or to stderr with a newline when none is
 * set. The sink is swapped and used under the same mutex. ScopedDiagnosticSink puts back the
 * earlier sink when it ends, and DiagnosticCapture collects lines for later reading.
 */
#include "base/diagnostics.h"

#include <cstdio>
#include <utility>

namespace tavlon {

namespace {

struct SinkSlot {
    std::mutex mutex;
    DiagnosticSink sink;
};

// Built on first use, never destroyed: a worker may still write while statics go away.
SinkSlot& Slot() {
    static SinkSlot* slot = new SinkSlot;
    return *slot;
}

} // namespace

void WriteDiagnostic(std::string_view line) {
    SinkSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    if (slot.sink) {
        // The sink runs with the mutex held, so a sink must not call WriteDiagnostic or
        // SetDiagnosticSink itself.
        slot.sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

DiagnosticSink SetDiagnosticSink(DiagnosticSink sink) {
    SinkSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    return std::exchange(slot.sink, std::move(sink));
}

ScopedDiagnosticSink::ScopedDiagnosticSink(DiagnosticSink sink)
    : previous_(SetDiagnosticSink(std::move(sink))) {}

ScopedDiagnosticSink::~ScopedDiagnosticSink() {
    // Scopes nested in reverse order of destruction each restore the sink that was active before
    // them.
    SetDiagnosticSink(std::move(previous_));
}

DiagnosticCapture::DiagnosticCapture()
    : redirect_([this](std::string_view line) {
          std::lock_guard lock(mutex_);
          lines_.emplace_back(line);
      }) {}

std::vector<std::string> DiagnosticCapture::Lines() const {
    // Returns a copy, so the caller can read the lines while other threads keep writing.
    std::lock_guard lock(mutex_);
    return lines_;
}

} // namespace tavlon
