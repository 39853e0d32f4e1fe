#pragma once
// Where a run over the walkable cells of one mask stops, from every cell in
// each of the eight directions. A straight run stops at the first cell beside
// a wall's end (where a path may turn); a diagonal one at the first cell from
// which a straight run along either of its parts stops so, and where a
// diagonal step would cut a corner. Otherwise a run stops at the last cell it
// reaches. The pathfinder's jumps read them instead of walking the cells, which
// cost a whole row and column for every step of a diagonal jump. Built in one
// sweep per direction after a change of the grid.
#include "engine/navigation/NavMeshPath.hpp"

#include <cstdint>
#include <vector>

namespace Engine {

class NavMeshGrid;

class NavMeshRuns {
public:
    struct Stop {
        int steps = -1;        // cells from the start to the stop; -1 when the start is not walkable
        bool turnable = false; // a path may turn at the stop; false when the run merely ends there
    };

    void Build(const NavMeshGrid& grid, NavAreaMask mask, std::uint32_t version);
    bool BuiltFor(NavAreaMask mask, std::uint32_t version) const {
        return built_ && mask_ == mask && version_ == version;
    }
    NavAreaMask Mask() const { return mask_; }

    // The stop of the run from (x, z) along (dx, dz), each -1, 0 or 1 and not both 0.
    Stop From(int x, int z, int dx, int dz) const;

private:
    static int Direction(int dx, int dz) { return (dx + 1) * 3 + dz + 1; } // 0..8, 4 unused
    void Sweep(int dx, int dz, int depth);
    bool IsFree(int x, int z) const { return free_[static_cast<std::size_t>((z + 1) * (width_ + 2) + x + 1)] != 0; }
    std::int32_t At(int direction, int x, int z) const {
        return stops_[direction][static_cast<std::size_t>(z * width_ + x)];
    }

    bool built_ = false;
    NavAreaMask mask_ = kAllNavAreas;
    std::uint32_t version_ = 0;
    int width_ = 0;
    int depth_ = 0;
    // Per direction and cell: 0 for a blocked cell, steps + 1 to a turnable
    // stop, -(steps + 1) to the last cell reached.
    std::vector<std::int32_t> stops_[9];
    std::vector<std::uint8_t> free_; // walkable cells with a blocked rim, (width + 2) x (depth + 2)
};

} // namespace Engine
