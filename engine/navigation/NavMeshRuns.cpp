#include "engine/navigation/NavMeshRuns.hpp"

#include "engine/navigation/NavMeshGrid.hpp"

namespace Engine {

void NavMeshRuns::Build(const NavMeshGrid& grid, NavAreaMask mask, std::uint32_t version) {
    const int w = grid.Width(), d = grid.Depth(), padded = w + 2;
    width_ = w;
    free_.assign(static_cast<std::size_t>(padded * (d + 2)), 0);
    for (int z = 0; z < d; ++z)
        for (int x = 0; x < w; ++x)
            free_[static_cast<std::size_t>((z + 1) * padded + x + 1)] = grid.IsWalkable(grid.IndexOf(x, z), mask);
    // Also for the rim one cell round the grid, which counts as blocked.
    auto isFree = [&](int x, int z) { return free_[static_cast<std::size_t>((z + 1) * padded + x + 1)] != 0; };

    constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& [dx, dz] : kSteps) {
        std::vector<std::int32_t>& stops = stops_[Direction(dx, dz)];
        stops.assign(static_cast<std::size_t>(w * d), 0);
        const int sideX = dz != 0 ? 1 : 0, sideZ = dx != 0 ? 1 : 0;
        // Against the direction, so that the next cell of a run is done before the cell itself.
        for (int zi = 0; zi < d; ++zi) {
            const int z = dz > 0 ? d - 1 - zi : zi;
            for (int xi = 0; xi < w; ++xi) {
                const int x = dx > 0 ? w - 1 - xi : xi;
                if (!isFree(x, z)) continue;
                std::int32_t& stop = stops[static_cast<std::size_t>(z * w + x)];
                // Beside a wall's end: a cell to the side is free where the one behind it is blocked.
                const bool turnable = (isFree(x + sideX, z + sideZ) && !isFree(x - dx + sideX, z - dz + sideZ)) ||
                                      (isFree(x - sideX, z - sideZ) && !isFree(x - dx - sideX, z - dz - sideZ));
                const std::int32_t next =
                    grid.Contains(x + dx, z + dz) ? stops[static_cast<std::size_t>((z + dz) * w + x + dx)] : 0;
                stop = turnable ? 1 : next == 0 ? -1 : next > 0 ? next + 1 : next - 1;
            }
        }
    }
    mask_ = mask;
    version_ = version;
    built_ = true;
}

NavMeshRuns::Stop NavMeshRuns::From(int x, int z, int dx, int dz) const {
    const std::vector<std::int32_t>& stops = stops_[Direction(dx, dz)];
    if (x < 0 || z < 0 || x >= width_ || static_cast<std::size_t>(z * width_ + x) >= stops.size()) return {};
    const std::int32_t stop = stops[static_cast<std::size_t>(z * width_ + x)];
    if (stop == 0) return {};
    return stop > 0 ? Stop{stop - 1, true} : Stop{-stop - 1, false};
}

} // namespace Engine
