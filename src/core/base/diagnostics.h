#pragma once
// The one place where core writes its diagnostic lines ("E_FAIL: ..." when an engine refuses a
// call). They go to standard error unless the program or a test hands them elsewhere: the cli
// sends them to its own error stream, a test collects them to check that a refusal says why.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

// Receives one line, without its newline. Called with a lock held, so lines from several
// threads never interleave; a sink must not write a diagnostic itself.
using DiagnosticSink = std::function<void(std::string_view line)>;

// Writes line (without its newline) to the current sink. Any thread.
void WriteDiagnostic(std::string_view line);

// Makes sink the receiver of every later line and returns the one it replaces. An empty sink
// means standard error. Any thread; a line being written meanwhile goes to the old sink.
DiagnosticSink SetDiagnosticSink(DiagnosticSink sink);

// Sends the lines to sink while it lives, then gives them back to the sink before it.
class ScopedDiagnosticSink {
public:
    explicit ScopedDiagnosticSink(DiagnosticSink sink);
    ~ScopedDiagnosticSink();
    ScopedDiagnosticSink(const ScopedDiagnosticSink&) = delete;
    ScopedDiagnosticSink& operator=(const ScopedDiagnosticSink&) = delete;

private:
    DiagnosticSink previous_;
};

// Keeps every line written while it lives (tests: a refusal must say why, and only once).
class DiagnosticCapture {
public:
    DiagnosticCapture();
    std::vector<std::string> Lines() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    ScopedDiagnosticSink redirect_; // last: installed after the lines exist, removed before
};

} // namespace tavlon
