#pragma once
// Counts heap allocations made through the global operator new of the bench
// binary, so that a benchmark can show how many a frame or a query makes.
#include <cstdint>

namespace Bench {

std::uint64_t AllocationCount();

// Allocations made between construction and Count().
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - start_; }

private:
    std::uint64_t start_;
};

// Finding the allocations a benchmark reports: with BENCH_TRACE_ALLOCATIONS
// set in the environment, every allocation made while a trace scope lives
// prints its call stack to stderr (resolve the "+0x..." offsets with
// `addr2line -f -C -e build/release/benches`). Without the variable a scope
// costs nothing.
class AllocationTraceScope {
public:
    AllocationTraceScope();
    ~AllocationTraceScope();
    AllocationTraceScope(const AllocationTraceScope&) = delete;
    AllocationTraceScope& operator=(const AllocationTraceScope&) = delete;
};

} // namespace Bench
