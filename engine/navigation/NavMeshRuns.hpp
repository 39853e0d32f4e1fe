#pragma once
// Where a straight run over the walkable cells of one mask stops, from every
// cell in each of the four straight directions: at the first cell beside a
// wall's end (where a path may turn), or at the last walkable cell before a
// blocked one. The pathfinder's jumps read them instead of walking the cells,
// which costs a whole row or column for every step of a diagonal jump. Built
// in one sweep per direction after a change of the grid.
#include "engine/navigation/NavMeshPath.hpp"

#include <cstdint>
#include <vector>

namespace Engine {

class NavMeshGrid;

class NavMeshRuns {
public:
    struct Stop {
        int steps = -1;        // cells from the start to the stop; -1 when the start is not walkable
        bool turnable = false; // the stop is beside a wall's end, not just the last walkable cell
    };

    void Build(const NavMeshGrid& grid, NavAreaMask mask, std::uint32_t version);
    bool BuiltFor(NavAreaMask mask, std::uint32_t version) const {
        return built_ && mask_ == mask && version_ == version;
    }
    NavAreaMask Mask() const { return mask_; }

    // The stop of the run from (x, z) along (dx, dz), one of them 0 and the other 1 or -1.
    Stop From(int x, int z, int dx, int dz) const;

private:
    static int Direction(int dx, int dz) { return dx > 0 ? 0 : dx < 0 ? 1 : dz > 0 ? 2 : 3; }

    bool built_ = false;
    NavAreaMask mask_ = kAllNavAreas;
    std::uint32_t version_ = 0;
    int width_ = 0;
    // Per direction and cell: 0 for a blocked cell, steps + 1 to a turnable
    // stop, -(steps + 1) to the last walkable cell.
    std::vector<std::int32_t> stops_[4];
    std::vector<std::uint8_t> free_; // walkable cells with a blocked rim, (width + 2) x (depth + 2)
};

} // namespace Engine
