#include "engine/navigation/NavMeshRuns.hpp"

#include "engine/navigation/NavMeshGrid.hpp"

#include <algorithm>

namespace Engine {

void NavMeshRuns::Reset(const NavMeshGrid& grid, NavAreaMask mask, std::uint32_t version) {
    const std::size_t cells = static_cast<std::size_t>(grid.CellCount());
    for (int direction = 0; direction < 9; ++direction)
        if (direction != Direction(0, 0)) kept_[direction].assign(cells, kUnknown);
    // A run passes a row or a column at most.
    const std::size_t longest = static_cast<std::size_t>(std::max(grid.Width(), grid.Depth()));
    straightWalk_.reserve(longest);
    diagonalWalk_.reserve(longest);
    width_ = grid.Width();
    depth_ = grid.Depth();
    mask_ = mask;
    version_ = version;
    reset_ = true;
}

bool NavMeshRuns::IsFree(const NavMeshGrid& grid, int x, int z) const {
    return grid.Contains(x, z) && grid.IsWalkable(grid.IndexOf(x, z), mask_);
}

bool NavMeshRuns::Turnable(const NavMeshGrid& grid, int x, int z, int dx, int dz) {
    if (dx != 0 && dz != 0)
        return (IsFree(grid, x + dx, z) && Walk(grid, x + dx, z, dx, 0) > 0) ||
               (IsFree(grid, x, z + dz) && Walk(grid, x, z + dz, 0, dz) > 0);
    // Beside a wall's end: a cell to the side is free where the one behind it is blocked.
    const int sideX = dz != 0 ? 1 : 0, sideZ = dx != 0 ? 1 : 0;
    return (IsFree(grid, x + sideX, z + sideZ) && !IsFree(grid, x - dx + sideX, z - dz + sideZ)) ||
           (IsFree(grid, x - sideX, z - sideZ) && !IsFree(grid, x - dx - sideX, z - dz - sideZ));
}

NavMeshRuns::Code NavMeshRuns::Known(int direction, int x, int z, int dx, int dz) const {
    // Far runs are read on in steps of kFar.
    int far = 0;
    for (;; x += kFar * dx, z += kFar * dz, far += kFar) {
        const KeptCode kept = kept_[direction][static_cast<std::size_t>(z * width_ + x)];
        if (kept == kUnknown) return 0;
        if (kept != kFarCode) return kept > 0 ? kept + far : kept - far;
    }
}

NavMeshRuns::Code NavMeshRuns::Walk(const NavMeshGrid& grid, int x, int z, int dx, int dz) {
    const int direction = Direction(dx, dz);
    std::vector<KeptCode>& kept = kept_[direction];
    const bool diagonal = dx != 0 && dz != 0;
    // A diagonal walk asks for straight ones on the way, which keep their own cells.
    std::vector<std::int32_t>& passed = diagonal ? diagonalWalk_ : straightWalk_;
    passed.clear();
    Code code = 0;
    for (;; x += dx, z += dz) {
        if (!IsFree(grid, x, z)) break;
        const std::int32_t cell = grid.IndexOf(x, z);
        if (kept[static_cast<std::size_t>(cell)] != kUnknown) {
            code = Known(direction, x, z, dx, dz);
            break;
        }
        const bool turnable = Turnable(grid, x, z, dx, dz);
        // A diagonal step needs both cells beside it free.
        if (turnable || (diagonal && (!IsFree(grid, x + dx, z) || !IsFree(grid, x, z + dz)))) {
            code = turnable ? 1 : -1;
            kept[static_cast<std::size_t>(cell)] = static_cast<KeptCode>(code);
            break;
        }
        passed.push_back(cell);
    }
    // Back along the cells passed: each is one step further from the stop.
    for (auto cell = passed.rbegin(); cell != passed.rend(); ++cell) {
        code = code == 0 ? -1 : code > 0 ? code + 1 : code - 1;
        const bool far = code > kFar || code < -kFar;
        kept[static_cast<std::size_t>(*cell)] = far ? kFarCode : static_cast<KeptCode>(code);
    }
    return code;
}

} // namespace Engine
