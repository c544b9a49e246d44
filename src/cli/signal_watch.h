#pragma once
// Ctrl-C (SIGINT) or SIGTERM while a command's work runs. The handler only notes the signal;
// the command's wait loop sees it within its period and cancels the work, so the work ends as
// a window's Cancel ends it and the command can still say so and exit with 128 + the signal
// (kExitInterrupted). The handler resets itself on the first signal, so a second Ctrl-C stops
// the program at once. A signal the program was started to ignore (nohup, a background job)
// stays ignored.

#include <signal.h>

namespace tavlon::cli {

// One at a time: the signal is noted in one place for the whole program.
class SignalWatch {
public:
    SignalWatch();
    // Gives the signals back to what handled them before.
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;
    // The signal that arrived, or 0.
    int Caught() const;

private:
    struct sigaction oldInterrupt_ {};
    struct sigaction oldTerminate_ {};
};

} // namespace tavlon::cli
