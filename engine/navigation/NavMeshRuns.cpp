#include "engine/navigation/NavMeshRuns.hpp"

#include "engine/navigation/NavMeshGrid.hpp"

#include <algorithm>

namespace Engine {

void NavMeshRuns::Reset(const NavMeshGrid& grid, NavAreaMask mask, std::uint32_t version) {
    const std::size_t cells = static_cast<std::size_t>(grid.CellCount());
    if (width_ != grid.Width() || kept_[0].size() != cells) {
        for (std::vector<Kept>& kept : kept_) kept.assign(cells, {});
        generation_ = 0;
        // A run passes a row or a column at most.
        const std::size_t longest = static_cast<std::size_t>(std::max(grid.Width(), grid.Depth()));
        straightWalk_.reserve(longest);
        diagonalWalk_.reserve(longest);
    }
    width_ = grid.Width();
    if (++generation_ == 0) {
        // After four billion changes the generations start again, so an old one cannot pass for new.
        for (std::vector<Kept>& kept : kept_) std::fill(kept.begin(), kept.end(), Kept{});
        generation_ = 1;
    }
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

NavMeshRuns::Code NavMeshRuns::Walk(const NavMeshGrid& grid, int x, int z, int dx, int dz) {
    std::vector<Kept>& kept = kept_[Direction(dx, dz)];
    const bool diagonal = dx != 0 && dz != 0;
    // A diagonal walk asks for straight ones on the way, which keep their own cells.
    std::vector<std::int32_t>& passed = diagonal ? diagonalWalk_ : straightWalk_;
    passed.clear();
    Code code = 0;
    for (;; x += dx, z += dz) {
        if (!IsFree(grid, x, z)) break;
        const std::int32_t cell = grid.IndexOf(x, z);
        Kept& here = kept[static_cast<std::size_t>(cell)];
        if (here.generation == generation_) {
            code = here.code;
            break;
        }
        const bool turnable = Turnable(grid, x, z, dx, dz);
        // A diagonal step needs both cells beside it free.
        if (turnable || (diagonal && (!IsFree(grid, x + dx, z) || !IsFree(grid, x, z + dz)))) {
            code = turnable ? 1 : -1;
            here = {code, generation_};
            break;
        }
        passed.push_back(cell);
    }
    // Back along the cells passed: each is one step further from the stop.
    for (auto cell = passed.rbegin(); cell != passed.rend(); ++cell) {
        code = code == 0 ? -1 : code > 0 ? code + 1 : code - 1;
        kept[static_cast<std::size_t>(*cell)] = {code, generation_};
    }
    return code;
}

NavMeshRuns::Stop NavMeshRuns::From(const NavMeshGrid& grid, int x, int z, int dx, int dz) {
    const Code code = Walk(grid, x, z, dx, dz);
    if (code == 0) return {};
    return code > 0 ? Stop{code - 1, true} : Stop{-code - 1, false};
}

} // namespace Engine
