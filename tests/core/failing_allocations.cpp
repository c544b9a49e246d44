#include "failing_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The smallest allocation that fails; 0: none does.
std::atomic<std::size_t> failFrom{0};
// Set on the thread that made a FailingAllocations: its own allocations never fail.
thread_local bool spared = false;

void* Allocate(std::size_t size) {
    const std::size_t from = failFrom.load(std::memory_order_relaxed);
    if (from != 0 && size >= from && !spared)
        return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

// Every form but the aligned ones, whose new and delete stay paired as the library (or a
// sanitizer) gives them: a new of one allocator freed by another is a fault of its own. Kept
// in a file of their own, so that no caller sees them inlined: the compiler would take the
// free below for a mismatch with the new it was paired with.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace tavlon::test {

FailingAllocations::FailingAllocations(std::size_t from) {
    spared = true;
    failFrom.store(from);
}

FailingAllocations::~FailingAllocations() {
    failFrom.store(0);
}

} // namespace tavlon::test
