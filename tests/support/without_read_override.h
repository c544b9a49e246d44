#pragma once
// Root reads every file whatever its mode, so a test of what the programs do with a file they
// may not read (chmod 000) needs code that does not have that power.

#include <functional>

namespace tavlon::test {

// Runs work on a thread that may not read a file its mode forbids, nor give that power to a
// program it starts: as root the thread drops CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH from its
// own capabilities and bounding set (capabilities are per thread, so the rest of the test
// keeps them). Returns false, without running work, when they cannot be dropped.
bool RunWithoutReadOverride(const std::function<void()>& work);

} // namespace tavlon::test
