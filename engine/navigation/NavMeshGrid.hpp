#pragma once
// The walkable grid of a level: square cells over the ground area, blocked by
// solid static colliders (baked once) and by obstacles (counted, so they can
// come and go). Blocked areas are widened by the agents' radius, so an agent's
// centre may stand on any walkable cell. Cells connect to their eight
// neighbours; a diagonal step needs both cells beside it free.
//
// Regions are the connected parts of the walkable cells. They are labelled
// lazily after every change, which makes "can I get there at all" a lookup.
#include "engine/math/MathUtil.hpp"
#include "engine/physics/Shapes.hpp"

#include <cstdint>
#include <vector>

namespace Engine {

struct NavMeshGridSettings {
    Vec3 origin{0};        // the corner of the area with the smallest x and z; y is the ground height
    int width = 0;         // cells along X
    int depth = 0;         // cells along Z
    float cellSize = 0.25f;
    float agentRadius = 0.5f;  // blocked cells are widened by this
    float agentHeight = 2;     // shapes above this height do not block
    float stepHeight = 0.3f;   // nor do shapes lower than this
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
    bool IsWalkable(int index) const { return walkable_[static_cast<std::size_t>(index)] != 0; }
    bool IsWalkableAt(const Vec3& point) const;
    // Whether an agent may step from cell (x, z) to its neighbour (x + dx, z + dz).
    bool CanStep(int x, int z, int dx, int dz) const;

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
    // The connected region of a cell; 0 for a blocked cell.
    std::uint32_t Region(int index) const;
    // The walkable cell nearest to `point` (distance to the cell's square) within
    // maxDistance, optionally only in `region`; -1 when there is none. It
    // searches rings of cells outwards, only where the region has cells.
    int NearestWalkable(const Vec3& point, float maxDistance, std::uint32_t region = 0) const;
    // Whether the straight line from a to b crosses walkable cells only.
    bool LineWalkable(const Vec3& a, const Vec3& b) const;

private:
    struct CellBox {
        int x0, z0, x1, z1; // inclusive
    };
    void RasterizeRaw(const WorldShape& shape, std::vector<std::int32_t>& cells) const;
    void LabelRegions() const;
    float DistanceToCell(const Vec3& point, int x, int z) const;

    NavMeshGridSettings settings_;
    int cellCount_ = 0;
    std::vector<std::uint8_t> staticRaw_;
    std::vector<std::uint8_t> staticBlocked_;
    std::vector<std::uint16_t> obstacleCount_;
    std::vector<std::uint8_t> walkable_; // neither statically blocked nor under an obstacle
    std::vector<std::uint32_t> mark_; // dedupe stamps for footprints
    std::uint32_t markValue_ = 0;
    std::vector<std::int8_t> diskDx_, diskDz_; // neighbour offsets within the agent radius
    std::vector<std::int32_t> scratch_;
    std::uint32_t version_ = 0;

    mutable std::vector<std::uint32_t> region_;
    mutable std::vector<CellBox> regionBox_; // the cells each region spans, by region (0 unused)
    mutable std::vector<std::int32_t> queue_;
    mutable std::uint32_t labelledVersion_ = ~0u;
};

} // namespace Engine
