/*
 * Keeps per-cell state for blocking and areas, and answers walkability, region, nearest-cell and
 * line queries from it. Reset must come first, as it sizes every array; static shapes then gather
 * in a raw layer that FinishStatic widens and merges into the walkable flags. Obstacles change
 * those flags directly through counts. Each change raises one version number, and the cached
 * labels and runs compare against it, so nothing is relabelled until a query asks. Those queries
 * are const but refill shared mutable caches.
 */
#include "engine/navigation/NavMeshGrid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

void NavMeshGrid::Reset(const NavMeshGridSettings& settings) {
    settings_ = settings;
    settings_.width = std::max(settings.width, 0);
    settings_.depth = std::max(settings.depth, 0);
    // Every conversion between points and cells divides by the cell size, so zero, a negative
    // value or NaN falls back to the default.
    settings_.cellSize = settings.cellSize > 0 ? settings.cellSize : 0.25f;
    cellCount_ = settings_.width * settings_.depth;
    std::size_t n = static_cast<std::size_t>(cellCount_);
    staticRaw_.assign(n, 0);
    staticBlocked_.assign(n, 0);
    obstacleCount_.assign(n, 0);
    // Everything starts walkable; static shapes take effect only once FinishStatic has run.
    walkable_.assign(n, 1);
    area_.assign(n, 0);
    mark_.assign(n, 0);
    markValue_ = 0;
    labels_.clear();
    // Reserving the full limit keeps references to entries valid when another mask is added, since
    // the vector never grows past it. The same holds for the runs below.
    labels_.reserve(kLabelledMasks);
    runs_.clear();
    runs_.reserve(kRunMasks);
    // The version carries on across a reset instead of returning to 0, so a result kept from the
    // old grid cannot match the new one.
    ++version_;

    diskDx_.clear();
    diskDz_.clear();
    int reach = static_cast<int>(std::ceil(settings_.agentRadius / settings_.cellSize));
    float limit = settings_.agentRadius / settings_.cellSize;
    // With radius 0.5 and cells of 0.25 the limit is 2 cells, which gives 13 offsets, from (0, 0)
    // out to (2, 0) but not (2, 1). The small addition keeps offsets exactly on the radius despite
    // rounding.
    for (int dz = -reach; dz <= reach; ++dz)
        for (int dx = -reach; dx <= reach; ++dx)
            if (static_cast<float>(dx * dx + dz * dz) <= limit * limit + 1e-4f) {
                diskDx_.push_back(static_cast<std::int8_t>(dx));
                diskDz_.push_back(static_cast<std::int8_t>(dz));
            }
}

bool NavMeshGrid::CellAt(const Vec3& point, int& x, int& z) const {
    float fx = (point.x - settings_.origin.x) / settings_.cellSize;
    float fz = (point.z - settings_.origin.z) / settings_.cellSize;
    // Must come before the casts: they cut towards zero, so -0.5 would pass for cell 0.
    if (!(fx >= 0 && fz >= 0)) return false; // also rejects NaN
    x = static_cast<int>(fx);
    z = static_cast<int>(fz);
    return Contains(x, z);
}

// The index must belong to a grid that is not empty, because it is divided by the width. With
// origin 0, width 10 and cells of 0.25, index 23 is cell (3, 2) with its centre at x 0.875, z
// 0.625.
Vec3 NavMeshGrid::CenterOf(int index) const {
    int x = index % settings_.width, z = index / settings_.width;
    return {settings_.origin.x + (static_cast<float>(x) + 0.5f) * settings_.cellSize, settings_.origin.y,
            settings_.origin.z + (static_cast<float>(z) + 0.5f) * settings_.cellSize};
}

bool NavMeshGrid::IsWalkableAt(const Vec3& point, NavAreaMask mask) const {
    int x, z;
    return CellAt(point, x, z) && IsWalkable(IndexOf(x, z), mask);
}

// The cell stepped from is not tested; callers start from a walkable one.
bool NavMeshGrid::CanStep(int x, int z, int dx, int dz, NavAreaMask mask) const {
    int nx = x + dx, nz = z + dz;
    if (!Contains(nx, nz) || !IsWalkable(IndexOf(nx, nz), mask)) return false;
    if (dx == 0 || dz == 0) return true;
    // Both cells share a row or column with cells already inside the grid, so they need no bounds
    // test.
    return IsWalkable(IndexOf(nx, z), mask) && IsWalkable(IndexOf(x, nz), mask);
}

// ---------------------------------------------------------------- areas

void NavMeshGrid::ClearAreas() {
    std::fill(area_.begin(), area_.end(), 0);
    // Areas decide which cells a mask admits, so retagging outdates labels and runs just as
    // blocking does.
    ++version_;
}

void NavMeshGrid::TagArea(const Vec3& min, const Vec3& max, int area) {
    if (Empty()) return;
    // IsWalkable shifts a 32-bit mask by this value, so it has to stay below 32: 40 becomes 31 and
    // -1 becomes 0.
    const auto value = static_cast<std::uint8_t>(std::clamp(area, 0, kNavAreaCount - 1));
    const float cs = settings_.cellSize;
    // The cells whose centres lie inside: centre = origin + (i + 0.5) * cs.
    auto first = [&](float value, float origin, int count) {
        // With origin 0 and cells of 0.25, a box from 0.3 to 0.8 gives ceil(0.7) = 1 and
        // floor(2.7) = 2. The limits differ from those in `last` so that a box wholly off the grid
        // yields an empty range instead of tagging the edge cells.
        return std::clamp(static_cast<int>(std::ceil((value - origin) / cs - 0.5f)), 0, count);
    };
    auto last = [&](float value, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((value - origin) / cs - 0.5f)), -1, count - 1);
    };
    const int x0 = first(min.x, settings_.origin.x, settings_.width),
              x1 = last(max.x, settings_.origin.x, settings_.width);
    const int z0 = first(min.z, settings_.origin.z, settings_.depth),
              z1 = last(max.z, settings_.origin.z, settings_.depth);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) area_[static_cast<std::size_t>(IndexOf(x, z))] = value;
    ++version_;
}

// ---------------------------------------------------------------- blocking

void NavMeshGrid::RasterizeRaw(const WorldShape& shape, std::vector<std::int32_t>& cells) const {
    cells.clear();
    if (Empty()) return;
    const float cs = settings_.cellSize;
    const float low = settings_.origin.y + settings_.stepHeight;
    const float high = settings_.origin.y + std::max(settings_.agentHeight, settings_.stepHeight);
    // A column of half a cell's width stands on every cell centre; what touches it blocks the
    // cell, so that even a thin wall leaves no gap.
    const float half = cs * 0.5f;
    // The column is a capsule whose round caps reach `half` beyond both ends, so the height test
    // allows the same margin.
    if (shape.bounds.max.y < low - half || shape.bounds.min.y > high + half) return;
    // A shape beside the grid is clamped onto its edge cells; this range only picks candidates,
    // and the overlap test below decides.
    auto toCell = [&](float value, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((value - origin) / cs)), 0, count - 1);
    };
    int x0 = toCell(shape.bounds.min.x - half, settings_.origin.x, settings_.width);
    int x1 = toCell(shape.bounds.max.x + half, settings_.origin.x, settings_.width);
    int z0 = toCell(shape.bounds.min.z - half, settings_.origin.z, settings_.depth);
    int z1 = toCell(shape.bounds.max.z + half, settings_.origin.z, settings_.depth);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            Vec3 c = CenterOf(IndexOf(x, z));
            if (Geometry::Overlap(WorldShape::Capsule({c.x, low, c.z}, {c.x, high, c.z}, half), shape))
                cells.push_back(IndexOf(x, z));
        }
}

void NavMeshGrid::BlockStatic(const WorldShape& shape) {
    RasterizeRaw(shape, scratch_);
    for (std::int32_t cell : scratch_) staticRaw_[static_cast<std::size_t>(cell)] = 1;
    ++version_;
}

void NavMeshGrid::FinishStatic() {
    // Starting again from the raw layer means a second call after more shapes does not widen the
    // earlier ones twice.
    staticBlocked_ = staticRaw_;
    const int w = settings_.width;
    for (int z = 0; z < settings_.depth; ++z)
        for (int x = 0; x < w; ++x) {
            int index = IndexOf(x, z);
            if (!staticRaw_[static_cast<std::size_t>(index)]) continue;
            // Cells on the grid's edge count as rim, since index - 1 or index + w could wrap into
            // another row or leave the array. Skipping inner cells loses nothing: the blocked cell
            // nearest to any free cell always has a free side, so it is on the rim.
            bool inner = x > 0 && z > 0 && x + 1 < w && z + 1 < settings_.depth && staticRaw_[index - 1] &&
                         staticRaw_[index + 1] && staticRaw_[index - w] && staticRaw_[index + w];
            if (inner) continue; // only the rim of a blocked area widens it
            for (std::size_t k = 0; k < diskDx_.size(); ++k) {
                int nx = x + diskDx_[k], nz = z + diskDz_[k];
                if (Contains(nx, nz)) staticBlocked_[static_cast<std::size_t>(IndexOf(nx, nz))] = 1;
            }
        }
    // Obstacle counts are merged in again, so those already placed survive a new bake.
    for (std::size_t i = 0; i < walkable_.size(); ++i) walkable_[i] = !staticBlocked_[i] && obstacleCount_[i] == 0;
    ++version_;
}

void NavMeshGrid::Footprint(const WorldShape& shape, std::vector<std::int32_t>& cells) {
    RasterizeRaw(shape, scratch_);
    cells.clear();
    // Raising the stamp forgets all earlier marks without clearing the array. Only when it wraps
    // to 0 could old stamps match again, so the marks are wiped and counting restarts at 1.
    if (++markValue_ == 0) {
        std::fill(mark_.begin(), mark_.end(), 0);
        markValue_ = 1;
    }
    const int w = settings_.width;
    for (std::int32_t cell : scratch_) {
        int x = cell % w, z = cell / w;
        for (std::size_t k = 0; k < diskDx_.size(); ++k) {
            int nx = x + diskDx_[k], nz = z + diskDz_[k];
            if (!Contains(nx, nz)) continue;
            std::size_t index = static_cast<std::size_t>(IndexOf(nx, nz));
            // The disks of neighbouring cells overlap, and a cell listed twice would make one
            // obstacle count twice.
            if (mark_[index] == markValue_) continue;
            mark_[index] = markValue_;
            cells.push_back(static_cast<std::int32_t>(index));
        }
    }
}

// Take back the same list that was added, not a fresh footprint, because the shape may have moved
// since. An empty list leaves the version alone, so the caches stay valid.
void NavMeshGrid::ChangeObstacle(const std::vector<std::int32_t>& cells, int delta) {
    if (cells.empty()) return;
    for (std::int32_t cell : cells) {
        std::size_t index = static_cast<std::size_t>(cell);
        auto& count = obstacleCount_[index];
        // Two obstacles over one cell make 2; removing one leaves 1 and the cell stays blocked
        // until the second goes.
        count = static_cast<std::uint16_t>(std::max(0, count + delta));
        walkable_[index] = !staticBlocked_[index] && count == 0;
    }
    ++version_;
}

// ---------------------------------------------------------------- regions

const NavMeshGrid::Labels& NavMeshGrid::LabelsFor(NavAreaMask mask) const {
    Labels* labels = nullptr;
    for (Labels& candidate : labels_)
        if (candidate.mask == mask) labels = &candidate;
    if (!labels && labels_.size() < kLabelledMasks) {
        labels_.emplace_back();
        labels = &labels_.back();
    }
    if (!labels)
        labels = &*std::min_element(labels_.begin(), labels_.end(),
                                    [](const Labels& a, const Labels& b) { return a.usedAt < b.usedAt; });
    // A new entry starts at version ~0u and a replaced one still carries its old mask, so these
    // tests send both to be labelled.
    if (labels->mask != mask || labels->version != version_) {
        labels->mask = mask;
        LabelRegions(*labels);
    }
    labels->usedAt = ++labelUses_;
    return *labels;
}

// Floods outwards from each unlabelled walkable cell in index order, with 0 also meaning "not
// reached yet". A row of three cells with the middle one blocked becomes 1, 0, 2.
void NavMeshGrid::LabelRegions(Labels& labels) const {
    std::vector<std::uint32_t>& region = labels.region;
    const NavAreaMask mask = labels.mask;
    region.assign(static_cast<std::size_t>(cellCount_), 0);
    labels.box.clear();
    labels.box.push_back({0, 0, -1, -1}); // region 0, the blocked cells, spans none
    std::uint32_t next = 0;
    const int w = settings_.width;
    for (int start = 0; start < cellCount_; ++start) {
        if (region[static_cast<std::size_t>(start)] || !IsWalkable(start, mask)) continue;
        ++next;
        queue_.clear();
        queue_.push_back(start);
        // Cells are labelled when queued, not when taken out, so none enters the queue twice.
        region[static_cast<std::size_t>(start)] = next;
        CellBox box{start % w, start / w, start % w, start / w};
        // The queue grows during the loop, so it is walked by index; growth would invalidate
        // iterators.
        for (std::size_t head = 0; head < queue_.size(); ++head) {
            int cell = queue_[head];
            int x = cell % w, z = cell / w;
            box = {std::min(box.x0, x), std::min(box.z0, z), std::max(box.x1, x), std::max(box.z1, z)};
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) {
                    // A diagonal tests the same two side cells in both directions, so whatever can
                    // be reached can also be left again.
                    if ((dx == 0 && dz == 0) || !CanStep(x, z, dx, dz, mask)) continue;
                    int n = IndexOf(x + dx, z + dz);
                    if (region[static_cast<std::size_t>(n)]) continue;
                    region[static_cast<std::size_t>(n)] = next;
                    queue_.push_back(n);
                }
        }
        // Lands at position `next`, because entry 0 was pushed beforehand.
        labels.box.push_back(box);
    }
    labels.version = version_;
}

NavMeshRuns& NavMeshGrid::RunsFor(NavAreaMask mask) const {
    NavMeshRuns* runs = nullptr;
    for (NavMeshRuns& candidate : runs_) {
        if (candidate.KeptFor(mask, version_)) return candidate;
        // An outdated entry for the same mask is refilled, so one mask never takes up two slots.
        if (candidate.Mask() == mask) runs = &candidate;
    }
    if (!runs && runs_.size() < kRunMasks) runs = &runs_.emplace_back();
    // Slots are replaced in turn, and a reference to the replaced one then describes another mask,
    // so callers should not keep it beyond their search.
    if (!runs) runs = &runs_[runsReplaced_++ % runs_.size()];
    runs->Reset(*this, mask, version_);
    return *runs;
}

std::uint32_t NavMeshGrid::Region(int index, NavAreaMask mask) const {
    return LabelsFor(mask).region[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- queries

float NavMeshGrid::DistanceToCell(const Vec3& point, int x, int z) const {
    const float cs = settings_.cellSize;
    float minX = settings_.origin.x + static_cast<float>(x) * cs,
          minZ = settings_.origin.z + static_cast<float>(z) * cs;
    // At most one of the two differences is positive, and inside the cell's span 0 wins. For a
    // span from 0.25 to 0.5, a point at 0.1 gives 0.15. Height plays no part.
    float dx = std::max({minX - point.x, 0.0f, point.x - (minX + cs)});
    float dz = std::max({minZ - point.z, 0.0f, point.z - (minZ + cs)});
    return std::sqrt(dx * dx + dz * dz);
}

int NavMeshGrid::NearestWalkable(const Vec3& point, float maxDistance, std::uint32_t region, NavAreaMask mask) const {
    if (Empty() || !(maxDistance >= 0)) return -1;
    // Without a region the labels are not needed, which spares a possible relabelling of the whole
    // grid.
    const Labels* labels = region ? &LabelsFor(mask) : nullptr;
    const float cs = settings_.cellSize;
    auto clampCell = [&](float value, float origin, int count) {
        // Compared as a float first, since casting a value outside the range of int is undefined.
        float f = std::floor((value - origin) / cs);
        if (!(f >= 0)) return 0; // also NaN
        return f >= static_cast<float>(count) ? count - 1 : static_cast<int>(f);
    };
    int cx = clampCell(point.x, settings_.origin.x, settings_.width);
    int cz = clampCell(point.z, settings_.origin.z, settings_.depth);
    // Only cells inside the region's box can answer; outside it the rings are skipped.
    CellBox box{0, 0, settings_.width - 1, settings_.depth - 1};
    if (labels) {
        // A region number taken before a change may no longer exist.
        if (region >= labels->box.size()) return -1;
        box = labels->box[region];
    }
    auto matches = [&](int index) {
        return IsWalkable(index, mask) && (!labels || labels->region[static_cast<std::size_t>(index)] == region);
    };
    float outside = DistanceToCell(point, cx, cz); // how far the point lies off the area
    // A point on a matching cell is its own answer: nothing is nearer.
    if (outside == 0 && matches(IndexOf(cx, cz))) return IndexOf(cx, cz);
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    auto consider = [&](int x, int z) {
        int index = IndexOf(x, z);
        if (!matches(index)) return;
        float distance = DistanceToCell(point, x, z);
        if (distance < bestDistance && distance <= maxDistance) {
            bestDistance = distance;
            best = index;
        }
    };
    // The box never reaches past the grid, so these tests also serve as the bounds check that
    // IndexOf lacks.
    auto inX = [&](int x) { return x >= box.x0 && x <= box.x1; };
    auto inZ = [&](int z) { return z >= box.z0 && z <= box.z1; };
    int maxRing = std::max(settings_.width, settings_.depth);
    // Rings that cannot touch the box are skipped: from column 2, a box over columns 7 to 9 starts
    // at ring 5.
    int firstRing = std::max({0, box.x0 - cx, cx - box.x1, box.z0 - cz, cz - box.z1});
    for (int k = firstRing; k <= maxRing; ++k) {
        // A point off the area sees ring k no nearer than this: off the area, then
        // across k - 1 cells at a right angle to that (not their sum, which would
        // skip nearer cells).
        float across = static_cast<float>(std::max(k - 1, 0)) * cs;
        float nearestInRing = std::sqrt(outside * outside + across * across);
        // The first hit need not be the nearest. From a cell's centre, a corner of ring 3 is 3.54
        // cells away but the side of ring 4 only 3.5; ring 4's bound of 3 keeps the search going,
        // and ring 5's bound of 4 ends it.
        if (nearestInRing > maxDistance || nearestInRing > bestDistance) break;
        if (k == 0) {
            consider(cx, cz);
            continue;
        }
        // The ring's rows, then its columns, each clipped to the box.
        const bool low = inZ(cz - k), high = inZ(cz + k);
        if (low || high)
            for (int x = std::max(cx - k, box.x0), last = std::min(cx + k, box.x1); x <= last; ++x) {
                if (low) consider(x, cz - k);
                if (high) consider(x, cz + k);
            }
        const bool left = inX(cx - k), right = inX(cx + k);
        if (left || right)
            for (int z = std::max(cz - k + 1, box.z0), last = std::min(cz + k - 1, box.z1); z <= last; ++z) {
                if (left) consider(cx - k, z);
                if (right) consider(cx + k, z);
            }
    }
    return best;
}

// Walks the cells under the line in order, always crossing the nearer of the next column and row
// borders. An end outside the grid gives false, and both end cells must be walkable too.
bool NavMeshGrid::LineWalkable(const Vec3& a, const Vec3& b, NavAreaMask mask) const {
    int x, z, ex, ez;
    if (!CellAt(a, x, z) || !CellAt(b, ex, ez)) return false;
    const float cs = settings_.cellSize;
    float fx = (a.x - settings_.origin.x) / cs, fz = (a.z - settings_.origin.z) / cs;
    float dx = (b.x - a.x) / cs, dz = (b.z - a.z) / cs;
    int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    float tDeltaX = dx != 0 ? std::abs(1 / dx) : inf, tDeltaZ = dz != 0 ? std::abs(1 / dz) : inf;
    // Times run from 0 at a to 1 at b. Going from 0.5 to 2.5 cells, the first border comes at 0.5
    // / 2 = 0.25 and the next 0.5 later, at 0.75. An axis without movement gets infinity and is
    // never stepped.
    float tMaxX = dx != 0 ? ((static_cast<float>(x) + (stepX > 0 ? 1.0f : 0.0f)) - fx) / dx : inf;
    float tMaxZ = dz != 0 ? ((static_cast<float>(z) + (stepZ > 0 ? 1.0f : 0.0f)) - fz) / dz : inf;
    // No straight line crosses more borders than this, so a walk that rounding carries past the
    // end cell still stops, and returns false.
    int guard = settings_.width + settings_.depth + 4;
    while (guard-- > 0) {
        if (!IsWalkable(IndexOf(x, z), mask)) return false;
        if (x == ex && z == ez) return true;
        if (std::abs(tMaxX - tMaxZ) < 1e-5f) {
            // Through a corner: both cells beside it must be free, as for a diagonal step.
            if (!Contains(x + stepX, z) || !Contains(x, z + stepZ) || !IsWalkable(IndexOf(x + stepX, z), mask) ||
                !IsWalkable(IndexOf(x, z + stepZ), mask))
                return false;
            x += stepX;
            z += stepZ;
            tMaxX += tDeltaX;
            tMaxZ += tDeltaZ;
        } else if (tMaxX < tMaxZ) {
            x += stepX;
            tMaxX += tDeltaX;
        } else {
            z += stepZ;
            tMaxZ += tDeltaZ;
        }
        // Must precede the next lookup, because x equal to the width would index the first cell of
        // the following row.
        if (!Contains(x, z)) return false;
    }
    return false;
}

} // namespace Engine
