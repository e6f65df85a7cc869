#pragma once

// Counts every heap allocation of the program: replaces the global operator new. Include it in exactly one file
// of a test or benchmark executable of its own.

#include <atomic>
#include <cstdlib>
#include <new>

namespace tako::test {
inline std::atomic<long> gAllocations{0};
inline long AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace tako::test

// The replacement pair is malloc and free; GCC cannot see that once it inlines them into callers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    tako::test::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
