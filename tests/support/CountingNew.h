#pragma once

// A global operator new that counts while `CountedAllocations::counting` is set, for tests that expect a steady
// frame to allocate nothing. It replaces every form of new and delete, the non-throwing ones too (std::stable_sort's
// buffer takes one), so that each block goes back through the pair that allocated it. Include this header in
// exactly one source file of a test program: the replacements are definitions.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace tako::test {

struct CountedAllocations {
    static inline bool counting = false;
    static inline std::size_t allocations = 0;
    static inline std::size_t bytes = 0;

    static void Start() {
        allocations = 0;
        bytes = 0;
        counting = true;
    }
    static void Stop() { counting = false; }
};

namespace counting_new {

inline void Count(std::size_t size) {
    if (CountedAllocations::counting) {
        ++CountedAllocations::allocations;
        CountedAllocations::bytes += size;
    }
}

inline void* Allocate(std::size_t size) {
    Count(size);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count(size);
    const auto alignment = static_cast<std::size_t>(align);
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace counting_new
}  // namespace tako::test

void* operator new(std::size_t size) { return tako::test::counting_new::Allocate(size); }
void* operator new[](std::size_t size) { return tako::test::counting_new::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    return tako::test::counting_new::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return tako::test::counting_new::AllocateAligned(size, align);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return tako::test::counting_new::Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return tako::test::counting_new::AllocateAligned(size, align);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& tag) noexcept {
    return operator new(size, align, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
