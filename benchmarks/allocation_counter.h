// Counts heap allocations of the whole benchmark program: the global operator new is
// replaced, so include this header in exactly one source of a program (each benchmark is
// a program of one source).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace pt::bench {

inline std::atomic<std::size_t> g_allocations{0};

inline void* CountedAllocation(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

// Allocations so far.
inline std::size_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace pt::bench

void* operator new(std::size_t size) { return pt::bench::CountedAllocation(size); }
void* operator new[](std::size_t size) { return pt::bench::CountedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
