#pragma once
// The walkable grid of a level: square cells over the ground area, blocked by
// solid static colliders (baked once) and by obstacles (counted, so they can
// come and go). Blocked areas are widened by the agents' radius, so an agent's
// centre may stand on any walkable cell. Cells connect to their eight
// neighbours; a diagonal step needs both cells beside it free.
//
// Every cell belongs to an area (0 unless an area volume tags it, see
// NavMeshAreaVolume); an agent walks only the areas of its mask, so queries
// take the mask of the areas they may use (all by default).
//
// Regions are the connected parts of the walkable cells within a mask. They
// are labelled lazily after every change, per mask asked for, which makes
// "can I get there at all" a lookup.
#include "engine/math/MathUtil.hpp"
#include "engine/navigation/NavMeshPath.hpp"
#include "engine/navigation/NavMeshRuns.hpp"
#include "engine/physics/Shapes.hpp"

#include <cstdint>
#include <vector>

namespace Engine {

struct NavMeshGridSettings {
    Vec3 origin{0}; // the corner of the area with the smallest x and z; y is the ground height
    int width = 0;  // cells along X
    int depth = 0;  // cells along Z
    float cellSize = 0.25f;
    float agentRadius = 0.5f; // blocked cells are widened by this
    float agentHeight = 2;    // shapes above this height do not block
    float stepHeight = 0.3f;  // nor do shapes lower than this
};

class NavMeshGrid {
public:
    void Reset(const NavMeshGridSettings& settings);
    const NavMeshGridSettings& Settings() const { return settings_; }
    bool Empty() const { return cellCount_ == 0; }
    int Width() const { return settings_.width; }
    int Depth() const { return settings_.depth; }
    int CellCount() const { return cellCount_; }
    float CellSize() const { return settings_.cellSize; }
    float GroundHeight() const { return settings_.origin.y; }

    // --- cells
    bool Contains(int x, int z) const { return x >= 0 && z >= 0 && x < settings_.width && z < settings_.depth; }
    int IndexOf(int x, int z) const { return z * settings_.width + x; }
    // The cell under a point; false when the point is outside the area.
    bool CellAt(const Vec3& point, int& x, int& z) const;
    Vec3 CenterOf(int index) const;
    bool IsWalkable(int index, NavAreaMask mask = kAllNavAreas) const {
        const std::size_t i = static_cast<std::size_t>(index);
        return walkable_[i] != 0 && ((mask >> area_[i]) & 1u) != 0;
    }
    bool IsWalkableAt(const Vec3& point, NavAreaMask mask = kAllNavAreas) const;
    // Whether an agent may step from cell (x, z) to its neighbour (x + dx, z + dz).
    bool CanStep(int x, int z, int dx, int dz, NavAreaMask mask = kAllNavAreas) const;

    // --- areas
    int AreaOf(int index) const { return area_[static_cast<std::size_t>(index)]; }
    // Every cell back to area 0.
    void ClearAreas();
    // Cells whose centres lie in the box from `min` to `max` (x and z) go to `area` (0 to 31).
    void TagArea(const Vec3& min, const Vec3& max, int area);

    // --- blocking
    // Marks what a solid static shape covers; FinishStatic widens all of it once.
    void BlockStatic(const WorldShape& shape);
    void FinishStatic();
    // The cells a shape blocks, widened by the agent radius, each once.
    void Footprint(const WorldShape& shape, std::vector<std::int32_t>& cells);
    // Adds (+1) or takes back (-1) one obstacle's blocking of `cells`.
    void ChangeObstacle(const std::vector<std::int32_t>& cells, int delta);
    // Grows with every change of walkability.
    std::uint32_t Version() const { return version_; }

    // --- queries
    // The connected region of a cell among the cells of `mask`; 0 for a cell outside them.
    std::uint32_t Region(int index, NavAreaMask mask = kAllNavAreas) const;
    // The walkable cell of `mask` nearest to `point` (distance to the cell's
    // square) within maxDistance, optionally only in `region` (of that mask);
    // -1 when there is none. It searches rings of cells outwards, only where
    // the region has cells.
    int NearestWalkable(const Vec3& point, float maxDistance, std::uint32_t region = 0,
                        NavAreaMask mask = kAllNavAreas) const;
    // Whether the straight line from a to b crosses walkable cells of `mask` only.
    bool LineWalkable(const Vec3& a, const Vec3& b, NavAreaMask mask = kAllNavAreas) const;
    // The runs over the cells of `mask`, for the pathfinder; forgotten at every change.
    NavMeshRuns& RunsFor(NavAreaMask mask) const;

private:
    struct CellBox {
        int x0, z0, x1, z1; // inclusive
    };
    // The regions of one mask, labelled at `version`.
    struct Labels {
        NavAreaMask mask = kAllNavAreas;
        std::uint32_t version = ~0u;
        std::uint64_t usedAt = 0;
        std::vector<std::uint32_t> region;
        std::vector<CellBox> box; // the cells each region spans, by region (0 unused)
    };
    static constexpr std::size_t kLabelledMasks = 8; // masks kept labelled at once; the least used makes room

    void RasterizeRaw(const WorldShape& shape, std::vector<std::int32_t>& cells) const;
    // The up-to-date regions of `mask`.
    const Labels& LabelsFor(NavAreaMask mask) const;
    void LabelRegions(Labels& labels) const;
    float DistanceToCell(const Vec3& point, int x, int z) const;

    NavMeshGridSettings settings_;
    int cellCount_ = 0;
    std::vector<std::uint8_t> staticRaw_;
    std::vector<std::uint8_t> staticBlocked_;
    std::vector<std::uint16_t> obstacleCount_;
    std::vector<std::uint8_t> walkable_; // neither statically blocked nor under an obstacle
    std::vector<std::uint8_t> area_;
    std::vector<std::uint32_t> mark_; // dedupe stamps for footprints
    std::uint32_t markValue_ = 0;
    std::vector<std::int8_t> diskDx_, diskDz_; // neighbour offsets within the agent radius
    std::vector<std::int32_t> scratch_;
    std::uint32_t version_ = 0;

    mutable std::vector<Labels> labels_;
    static constexpr std::size_t kRunMasks = 4; // masks kept with their runs at once; the oldest makes room
    mutable std::vector<NavMeshRuns> runs_;
    mutable std::size_t runsReplaced_ = 0;
    mutable std::uint64_t labelUses_ = 0;
    mutable std::vector<std::int32_t> queue_;
};

} // namespace Engine
