#pragma once
// Memory that runs out for real, for the engines' failure tests: while a FailingAllocations
// lives, every allocation through operator new of at least `from` bytes fails with
// std::bad_alloc, on every thread but the one that made it (the test's own, which waits). This
// test program replaces the global operator new for that (failing_allocations.cpp); with none
// alive it allocates as usual.

#include <cstddef>

namespace tavlon::test {

class FailingAllocations {
public:
    explicit FailingAllocations(std::size_t from);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

} // namespace tavlon::test
