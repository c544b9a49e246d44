/*
 * Percent turns the worker's byte counters into a whole percentage for the window's timer.
 */
#include "import/import_client.h"

namespace tavlon {

int ImportProgress::Percent() const {
    const std::uint64_t l = limit.load(std::memory_order_relaxed);
    if (l == 0)
        return 0;
    const std::uint64_t p = progress.load(std::memory_order_relaxed);
    // Clamped at 100; 50 of 200 bytes gives 25.
    return static_cast<int>(p >= l ? 100 : p * 100 / l);
}

} // namespace tavlon
