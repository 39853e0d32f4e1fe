#include "engine/navigation/NavMeshRuns.hpp"

#include "engine/navigation/NavMeshGrid.hpp"

namespace Engine {

void NavMeshRuns::Build(const NavMeshGrid& grid, NavAreaMask mask, std::uint32_t version) {
    width_ = grid.Width();
    depth_ = grid.Depth();
    // The rim one cell round the grid counts as blocked.
    free_.assign(static_cast<std::size_t>((width_ + 2) * (depth_ + 2)), 0);
    for (int z = 0; z < depth_; ++z)
        for (int x = 0; x < width_; ++x)
            free_[static_cast<std::size_t>((z + 1) * (width_ + 2) + x + 1)] = grid.IsWalkable(grid.IndexOf(x, z), mask);
    // The straight runs first: the diagonal ones read them.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz)
            if ((dx == 0) != (dz == 0)) Sweep(dx, dz, depth_);
    for (int dx : {-1, 1})
        for (int dz : {-1, 1}) Sweep(dx, dz, depth_);
    mask_ = mask;
    version_ = version;
    built_ = true;
}

void NavMeshRuns::Sweep(int dx, int dz, int depth) {
    const int w = width_, direction = Direction(dx, dz);
    std::vector<std::int32_t>& stops = stops_[direction];
    stops.assign(static_cast<std::size_t>(w * depth), 0);
    const bool diagonal = dx != 0 && dz != 0;
    const int sideX = dz != 0 ? 1 : 0, sideZ = dx != 0 ? 1 : 0;
    // Against the direction, so that the next cell of a run is done before the cell itself.
    for (int zi = 0; zi < depth; ++zi) {
        const int z = dz > 0 ? depth - 1 - zi : zi;
        for (int xi = 0; xi < w; ++xi) {
            const int x = dx > 0 ? w - 1 - xi : xi;
            if (!IsFree(x, z)) continue;
            bool turnable, goesOn = IsFree(x + dx, z + dz);
            if (diagonal) {
                // A straight run along either part finds a turn; the next step needs both cells beside it.
                turnable = (IsFree(x + dx, z) && At(Direction(dx, 0), x + dx, z) > 0) ||
                           (IsFree(x, z + dz) && At(Direction(0, dz), x, z + dz) > 0);
                goesOn = goesOn && IsFree(x + dx, z) && IsFree(x, z + dz);
            } else {
                // Beside a wall's end: a cell to the side is free where the one behind it is blocked.
                turnable = (IsFree(x + sideX, z + sideZ) && !IsFree(x - dx + sideX, z - dz + sideZ)) ||
                           (IsFree(x - sideX, z - sideZ) && !IsFree(x - dx - sideX, z - dz - sideZ));
            }
            const std::int32_t next = goesOn ? At(direction, x + dx, z + dz) : 0;
            stops[static_cast<std::size_t>(z * w + x)] = turnable ? 1 : next == 0 ? -1 : next > 0 ? next + 1 : next - 1;
        }
    }
}

NavMeshRuns::Stop NavMeshRuns::From(int x, int z, int dx, int dz) const {
    if (x < 0 || z < 0 || x >= width_ || z >= depth_ || !built_) return {};
    const std::int32_t stop = At(Direction(dx, dz), x, z);
    if (stop == 0) return {};
    return stop > 0 ? Stop{stop - 1, true} : Stop{-stop - 1, false};
}

} // namespace Engine
