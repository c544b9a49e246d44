#pragma once
// Work split into numbered tasks and run on every core: a search that is one long loop over
// independent parts (the anchors of a scan) takes its parts from one counter, so a core that
// finishes early takes the next part instead of waiting for the slowest.

#include <atomic>
#include <cstddef>
#include <functional>

namespace tavlon {

// The cores this machine has, at least 1.
unsigned CoreCount();

// Runs run(0), run(1), ... run(count - 1), each once, on up to `threads` threads, this one
// among them, and returns when all have returned. Tasks are taken in rising order. A task
// that throws stops the others from taking more, and the first thrown is thrown again here,
// once every thread has stopped. With no thread to be had the tasks run here, in order.
void RunOnCores(unsigned threads, std::size_t count, const std::function<void(std::size_t)>& run);

} // namespace tavlon
