#pragma once
// The broad phase of the physics: a uniform grid over the ground plane (X and
// Z) whose cells are hashed into buckets, rebuilt from the colliders' bounds
// at every physics step. At a constant density of colliders each cell holds a
// few, so building it, finding the pairs that may touch and answering a query
// of fixed size cost time linear in the colliders or less. Boxes that would
// cover many cells (the ground, walls around the world) are refused; the
// caller keeps them aside.
#include "engine/physics/Shapes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Engine {

class BroadPhaseGrid {
public:
    static constexpr float kCellSize = 4;
    static constexpr std::size_t kMaxCellsPerBox = 16;

    // Room for `boxes` boxes covering `cells` cells in all, so that builds up to that size allocate nothing.
    void Reserve(std::size_t boxes, std::size_t cells);
    // Starts a new build; Insert each box, then Finish.
    void Begin();
    // Files `slot` under the cells its box covers; false (and nothing filed) for a box too large or not finite.
    bool Insert(std::int32_t slot, const Aabb& bounds);
    void Finish();
    bool Empty() const { return entries_.empty(); }

    // The slots filed under the cells of `box` (a slot may come more than
    // once); false without visiting when the box covers more cells than there
    // are filed slots, where a plain scan is cheaper.
    template <class Visit> bool ForEachInBox(const Aabb& box, Visit visit) const;
    // The slots filed under the cells the ray crosses, nearer cells first;
    // visit(slot) returns how far the ray still needs to go, and the walk stops
    // at cells beyond that.
    template <class Visit>
    void ForEachAlongRay(const Vec3& origin, const Vec3& unit, float maxDistance, Visit visit) const;

private:
    struct Cells {
        std::int32_t x0, z0, x1, z1;
    };
    struct Entry {
        std::int32_t slot;
        Cells cells;
    };
    static std::int32_t CellOf(float coordinate) {
        // Far-off (or infinite) coordinates land on the grid's last cells.
        constexpr float kFar = 1e8f;
        float scaled = std::clamp(coordinate, -kFar, kFar) * (1 / kCellSize);
        auto cell = static_cast<std::int32_t>(scaled); // rounds towards zero: one less below it
        return cell - (scaled < static_cast<float>(cell) ? 1 : 0);
    }
    std::size_t Bucket(std::int32_t x, std::int32_t z) const {
        auto hash = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
        return hash & (bucketCount_ - 1);
    }
    template <class Visit> void VisitCell(std::int32_t x, std::int32_t z, Visit&& visit) const;

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> bucketStart_; // bucketCount_ + 1 offsets into items_
    std::vector<std::uint32_t> items_;       // entry indices, grouped by bucket
    std::size_t bucketCount_ = 1;
    std::size_t cellCount_ = 0;  // cells filed, over all entries
    Cells extent_{0, 0, -1, -1}; // the cells any entry covers
};

template <class Visit> void BroadPhaseGrid::VisitCell(std::int32_t x, std::int32_t z, Visit&& visit) const {
    std::size_t bucket = Bucket(x, z);
    for (std::uint32_t i = bucketStart_[bucket]; i < bucketStart_[bucket + 1]; ++i) {
        const Entry& entry = entries_[items_[i]];
        const Cells& c = entry.cells;
        // Other cells share the bucket too.
        if (x >= c.x0 && x <= c.x1 && z >= c.z0 && z <= c.z1) visit(entry.slot);
    }
}

template <class Visit> bool BroadPhaseGrid::ForEachInBox(const Aabb& box, Visit visit) const {
    if (entries_.empty()) return true;
    if (std::isnan(box.min.x) || std::isnan(box.min.z) || std::isnan(box.max.x) || std::isnan(box.max.z)) return false;
    std::int32_t x0 = std::max(CellOf(box.min.x), extent_.x0), x1 = std::min(CellOf(box.max.x), extent_.x1);
    std::int32_t z0 = std::max(CellOf(box.min.z), extent_.z0), z1 = std::min(CellOf(box.max.z), extent_.z1);
    if (x0 > x1 || z0 > z1) return true;
    if (static_cast<std::int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) > static_cast<std::int64_t>(entries_.size()))
        return false;
    for (std::int32_t x = x0; x <= x1; ++x)
        for (std::int32_t z = z0; z <= z1; ++z) VisitCell(x, z, visit);
    return true;
}

template <class Visit>
void BroadPhaseGrid::ForEachAlongRay(const Vec3& origin, const Vec3& unit, float maxDistance, Visit visit) const {
    if (entries_.empty() || !std::isfinite(origin.x) || !std::isfinite(origin.z)) return;
    // The stretch of the ray over the filled cells.
    float lowX = static_cast<float>(extent_.x0) * kCellSize, highX = static_cast<float>(extent_.x1 + 1) * kCellSize;
    float lowZ = static_cast<float>(extent_.z0) * kCellSize, highZ = static_cast<float>(extent_.z1 + 1) * kCellSize;
    float enter = 0, leave = maxDistance;
    auto clip = [&](float from, float direction, float low, float high) {
        if (direction == 0) return from >= low && from <= high;
        float t0 = (low - from) / direction, t1 = (high - from) / direction;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        return enter <= leave;
    };
    if (!clip(origin.x, unit.x, lowX, highX) || !clip(origin.z, unit.z, lowZ, highZ)) return;

    // Cell by cell (the grid walk of Amanatides and Woo), from where the ray enters the filled cells.
    Vec3 start = origin + unit * enter;
    std::int32_t x = std::clamp(CellOf(start.x), extent_.x0, extent_.x1);
    std::int32_t z = std::clamp(CellOf(start.z), extent_.z0, extent_.z1);
    const float infinity = std::numeric_limits<float>::infinity();
    std::int32_t stepX = unit.x > 0 ? 1 : -1, stepZ = unit.z > 0 ? 1 : -1;
    float deltaX = unit.x != 0 ? kCellSize / std::abs(unit.x) : infinity;
    float deltaZ = unit.z != 0 ? kCellSize / std::abs(unit.z) : infinity;
    auto firstBorder = [&](float from, float direction, std::int32_t cell) {
        if (direction == 0) return infinity;
        float border = static_cast<float>(direction > 0 ? cell + 1 : cell) * kCellSize;
        return (border - from) / direction;
    };
    float nextX = firstBorder(origin.x, unit.x, x), nextZ = firstBorder(origin.z, unit.z, z);
    float cellEnter = enter;
    float limit = leave;
    while (cellEnter <= limit) {
        VisitCell(x, z, [&](std::int32_t slot) { limit = std::min(limit, visit(slot)); });
        if (nextX < nextZ) {
            cellEnter = nextX;
            nextX += deltaX;
            x += stepX;
            if (x < extent_.x0 || x > extent_.x1) break;
        } else {
            if (nextZ == infinity) break;
            cellEnter = nextZ;
            nextZ += deltaZ;
            z += stepZ;
            if (z < extent_.z0 || z > extent_.z1) break;
        }
    }
}

} // namespace Engine
