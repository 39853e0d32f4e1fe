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

} // namespace Bench
