// Counts heap allocations: replaces the global allocation functions of the benchmark
// program that includes it (include it from exactly one file of a program).
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements are malloc-backed on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

inline std::atomic<long long> g_allocs{0};

void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
