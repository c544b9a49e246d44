/*
 * Installs a one-shot handler for SIGINT and SIGTERM that only stores the signal number, and puts
 * back the earlier handlers when the watch ends.
 */
#include "signal_watch.h"

#include <csignal>

namespace tavlon::cli {

namespace {

volatile std::sig_atomic_t caughtSignal = 0;

void NoteSignal(int signal) {
    caughtSignal = signal;
}

void Watch(int signal, struct sigaction& old) {
    // Only reads the current action.
    sigaction(signal, nullptr, &old);
    if (old.sa_handler == SIG_IGN)
        return; // started to ignore it (nohup, a background job): so be it
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal, &action, nullptr);
}

} // namespace

SignalWatch::SignalWatch() {
    // Cleared first so that a signal from an earlier watch is not reported.
    caughtSignal = 0;
    Watch(SIGINT, oldInterrupt_);
    Watch(SIGTERM, oldTerminate_);
}

SignalWatch::~SignalWatch() {
    sigaction(SIGINT, &oldInterrupt_, nullptr);
    sigaction(SIGTERM, &oldTerminate_, nullptr);
}

int SignalWatch::Caught() const {
    return caughtSignal;
}

} // namespace tavlon::cli
