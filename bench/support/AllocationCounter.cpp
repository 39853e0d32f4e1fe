/*
 * Replaces the global operator new and delete, so that the forms defined here raise one shared
 * atomic counter before they reach malloc or aligned_alloc. While a trace scope has switched
 * tracing on, the same path also writes the size and the call stack to stderr. Both allocators
 * return memory that free accepts, which is why the delete forms can all be the same call.
 */
#include "bench/support/AllocationCounter.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <unistd.h>

namespace {
std::atomic<std::uint64_t> allocations{0};
std::atomic<bool> tracing{false};
// Kept per thread, so that one thread writing its trace does not silence the allocations of
// another.
thread_local bool insideTrace = false;

// backtrace() and backtrace_symbols_fd() reach malloc directly, never
// operator new, so the trace neither counts nor recurses.
void TraceAllocation(std::size_t size) {
    if (!tracing.load(std::memory_order_relaxed) || insideTrace) return;
    insideTrace = true;
    // The longest text is 14 + 20 digits + 8 = 42 characters, so a 64-bit size fits.
    char line[64];
    const int length = std::snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
    if (length > 0) (void)!::write(STDERR_FILENO, line, static_cast<std::size_t>(length));
    void* frames[40];
    backtrace_symbols_fd(frames, backtrace(frames, 40), STDERR_FILENO);
    insideTrace = false;
}

void Count(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    TraceAllocation(size);
}

void* Allocate(std::size_t size) {
    Count(size);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Count(size);
    std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc is given a multiple of the alignment: 40 bytes at 32 become 71 / 32 * 32 = 64.
    // Size 0 rounds to 0 and takes one whole alignment unit instead.
    std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded ? rounded : align)) return p;
    throw std::bad_alloc();
}
} // namespace

std::uint64_t Bench::AllocationCount() { return allocations.load(std::memory_order_relaxed); }

Bench::AllocationTraceScope::AllocationTraceScope() {
    // The environment is read once, when the first scope is made.
    static const bool wanted = std::getenv("BENCH_TRACE_ALLOCATIONS") != nullptr;
    tracing.store(wanted, std::memory_order_relaxed);
}

Bench::AllocationTraceScope::~AllocationTraceScope() { tracing.store(false, std::memory_order_relaxed); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
