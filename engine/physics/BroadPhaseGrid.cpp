/*
 * Builds the grid as a counting sort. Begin drops the old entries, Insert records the cell range
 * of each box and adds up the cells, and Finish groups the entry indices by bucket in items_. The
 * bucket tables match entries_ only after Finish, so queries have to wait for it.
 */
#include "engine/physics/BroadPhaseGrid.hpp"

#include <bit>

namespace Engine {

void BroadPhaseGrid::Reserve(std::size_t boxes, std::size_t cells) {
    entries_.reserve(boxes);
    items_.reserve(cells);
    bucketStart_.reserve(std::bit_ceil(std::max<std::size_t>(64, cells * 2)) + 1);
}

void BroadPhaseGrid::Begin() {
    entries_.clear();
    cellCount_ = 0;
    extent_ = {0, 0, -1, -1};
}

bool BroadPhaseGrid::Insert(std::int32_t slot, const Aabb& bounds) {
    constexpr float kFar = 1e7f; // beyond this a box is not filed (and CellOf stays exact)
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(bounds.min.x > -kFar && bounds.min.z > -kFar && bounds.max.x < kFar && bounds.max.z < kFar)) return false;
    Cells cells{CellOf(bounds.min.x), CellOf(bounds.min.z), CellOf(bounds.max.x), CellOf(bounds.max.z)};
    // Both ends count: a box from 0 to 8 covers cells 0 to 2 on that axis, so three cells.
    auto count = static_cast<std::size_t>(cells.x1 - cells.x0 + 1) * static_cast<std::size_t>(cells.z1 - cells.z0 + 1);
    if (count > kMaxCellsPerBox) return false;
    // The first box replaces the empty extent; merging cells 5 to 6 into it would wrongly stretch
    // it down to cell 0.
    if (entries_.empty()) {
        extent_ = cells;
    } else {
        extent_ = {std::min(extent_.x0, cells.x0), std::min(extent_.z0, cells.z0), std::max(extent_.x1, cells.x1),
                   std::max(extent_.z1, cells.z1)};
    }
    entries_.push_back({slot, cells});
    cellCount_ += count;
    return true;
}

void BroadPhaseGrid::Finish() {
    // About two buckets per filed cell keeps collisions rare.
    bucketCount_ = std::bit_ceil(std::max<std::size_t>(64, cellCount_ * 2));
    bucketStart_.assign(bucketCount_ + 1, 0);
    // Counts go one place up so that the running sum leaves starts: counts 2, 0, 3 become offsets
    // 0, 2, 2, 5.
    for (const Entry& entry : entries_)
        for (std::int32_t x = entry.cells.x0; x <= entry.cells.x1; ++x)
            for (std::int32_t z = entry.cells.z0; z <= entry.cells.z1; ++z) ++bucketStart_[Bucket(x, z) + 1];
    for (std::size_t b = 0; b < bucketCount_; ++b) bucketStart_[b + 1] += bucketStart_[b];
    items_.resize(cellCount_);
    // Filling moves each bucket's start to its end; one shift puts them back.
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        const Entry& entry = entries_[e];
        for (std::int32_t x = entry.cells.x0; x <= entry.cells.x1; ++x)
            for (std::int32_t z = entry.cells.z0; z <= entry.cells.z1; ++z)
                items_[bucketStart_[Bucket(x, z)]++] = static_cast<std::uint32_t>(e);
    }
    // Runs from the top down so that each value is read before it is overwritten.
    for (std::size_t b = bucketCount_; b > 0; --b) bucketStart_[b] = bucketStart_[b - 1];
    bucketStart_[0] = 0;
}

} // namespace Engine
