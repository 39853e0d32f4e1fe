#include "engine/navigation/NavMeshPathfinder.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {
constexpr float kDiagonal = 1.41421356f;

float Octile(int dx, int dz) {
    dx = std::abs(dx);
    dz = std::abs(dz);
    return static_cast<float>(dx + dz) + (kDiagonal - 2) * static_cast<float>(std::min(dx, dz));
}

} // namespace

NavMeshPathfinder::NavMeshPathfinder() {
    cells_.reserve(4096);
    turns_.reserve(512);
}

float NavMeshPath::Length() const {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

NavMeshPathfinder::Ends NavMeshPathfinder::Resolve(const NavMeshGrid& grid, const Vec3& from, const Vec3& to,
                                                   bool partialGoal, NavAreaMask mask) const {
    Ends ends;
    // An agent pressed a little into the widened rim of a wall still counts as on the grid.
    const float snap = grid.Settings().agentRadius + grid.CellSize();
    ends.start = grid.NearestWalkable(from, snap, 0, mask);
    if (ends.start < 0) return ends;
    std::uint32_t region = grid.Region(ends.start, mask);
    int x, z;
    if (grid.CellAt(to, x, z) && grid.IsWalkable(grid.IndexOf(x, z), mask) &&
        grid.Region(grid.IndexOf(x, z), mask) == region) {
        ends.goal = grid.IndexOf(x, z);
        ends.exactGoal = true;
        ends.status = NavMeshPathStatus::PathComplete;
        return ends;
    }
    ends.goal = grid.NearestWalkable(to, snap, region, mask);
    if (ends.goal >= 0) {
        ends.status = NavMeshPathStatus::PathComplete;
        return ends;
    }
    // The closest reachable place may lie far off; only a path needs it, not the status.
    ends.goal = partialGoal ? grid.NearestWalkable(to, std::numeric_limits<float>::max(), region, mask) : -1;
    ends.status = NavMeshPathStatus::PathPartial;
    return ends;
}

NavMeshPathStatus NavMeshPathfinder::Status(const NavMeshGrid& grid, const Vec3& from, const Vec3& to,
                                            NavAreaMask mask) {
    return Resolve(grid, from, to, false, mask).status;
}

// Jump-point search: A* that, instead of stepping to every neighbour, runs
// along straight and diagonal lines and stops only where a path may turn (a
// wall's corner ends beside it, or the goal). It finds paths as good as A*
// stepping cell by cell with the same heuristic, while expanding a few cells
// instead of whole areas, which keeps long detours cheap. Diagonal steps need both cells beside
// them free, as for the agents, and the jumps keep to that rule.
namespace {

struct JumpGrid {
    const NavMeshGrid& grid;
    NavMeshRuns& runs;
    int width, depth, goal, goalX, goalZ;
    NavAreaMask mask;

    bool Free(int x, int z) const {
        return x >= 0 && z >= 0 && x < width && z < depth && grid.IsWalkable(z * width + x, mask);
    }
    // The first jump point of a straight run from (x, z) on, (x, z) included;
    // -1 when the run ends without one. It stops beside a wall's end (a cell
    // to its side is free where the one behind that was blocked, so the path
    // may turn there) or at the goal.
    int Run(int x, int z, int dx, int dz) const {
        const NavMeshRuns::Stop stop = runs.From(grid, x, z, dx, dz);
        if (stop.steps < 0) return -1;
        const int toGoal = dx != 0 ? (goalZ == z ? (goalX - x) * dx : -1) : (goalX == x ? (goalZ - z) * dz : -1);
        if (toGoal >= 0 && toGoal <= stop.steps) return goal;
        return stop.turnable ? (z + stop.steps * dz) * width + x + stop.steps * dx : -1;
    }
    // The first jump point from (x, z) on along (dx, dz), (x, z) included; -1
    // when the run ends without one. A diagonal run stops where a straight run
    // from it finds a jump point or the goal, or on the goal itself.
    int Jump(int x, int z, int dx, int dz) const {
        if (dx == 0 || dz == 0) return Run(x, z, dx, dz);
        const NavMeshRuns::Stop stop = runs.From(grid, x, z, dx, dz);
        if (stop.steps < 0) return -1;
        // The goal's offsets along the run's two parts: it lies on the
        // diagonal when they are equal, else on the straight run along the
        // longer part from the diagonal cell that shares its row or column.
        const int alongX = (goalX - x) * dx, alongZ = (goalZ - z) * dz;
        int toGoal = -1;
        if (alongX == alongZ) toGoal = alongX;
        else if (alongX > alongZ && alongZ >= 0)
            toGoal = alongX - alongZ - 1 <= runs.From(grid, x + (alongZ + 1) * dx, goalZ, dx, 0).steps ? alongZ : -1;
        else if (alongZ > alongX && alongX >= 0)
            toGoal = alongZ - alongX - 1 <= runs.From(grid, goalX, z + (alongX + 1) * dz, 0, dz).steps ? alongX : -1;
        int steps = stop.turnable ? stop.steps : -1;
        if (toGoal >= 0 && toGoal <= stop.steps && (steps < 0 || toGoal < steps)) steps = toGoal;
        return steps < 0 ? -1 : (z + steps * dz) * width + x + steps * dx;
    }
};

int Sign(int v) { return (v > 0) - (v < 0); }

} // namespace

bool NavMeshPathfinder::Search(const NavMeshGrid& grid, int start, int goal, NavAreaMask mask) {
    std::size_t n = static_cast<std::size_t>(grid.CellCount());
    if (cost_.size() != n) {
        cost_.assign(n, 0);
        parent_.assign(n, -1);
        seen_.assign(n, 0);
        closed_.assign(n, 0);
        searchId_ = 0;
    }
    if (++searchId_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        std::fill(closed_.begin(), closed_.end(), 0);
        searchId_ = 1;
    }
    const int w = grid.Width();
    const int gx = goal % w, gz = goal / w;
    const JumpGrid jumps{grid, grid.RunsFor(mask), w, grid.Depth(), goal, gx, gz, mask};
    // A heuristic weighted above 1 expands fewer jump points on a big open
    // grid; the paths it finds are a little longer, and straightening the
    // corners afterwards takes back most of that.
    constexpr float kHeuristicWeight = 1.25f;
    auto later = [](const OpenEntry& a, const OpenEntry& b) { return a.f > b.f; };
    open_.clear();
    cost_[static_cast<std::size_t>(start)] = 0;
    parent_[static_cast<std::size_t>(start)] = -1;
    seen_[static_cast<std::size_t>(start)] = searchId_;
    open_.push_back({Octile(start % w - gx, start / w - gz) * kHeuristicWeight, start});
    bool found = false;
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), later);
        int cell = open_.back().cell;
        open_.pop_back();
        std::size_t c = static_cast<std::size_t>(cell);
        if (closed_[c] == searchId_) continue;
        closed_[c] = searchId_;
        if (cell == goal) {
            found = true;
            break;
        }
        const int x = cell % w, z = cell / w;
        const float base = cost_[c];
        auto jump = [&](int dx, int dz) {
            int next = jumps.Jump(x + dx, z + dz, dx, dz);
            if (next < 0) return;
            std::size_t nn = static_cast<std::size_t>(next);
            if (closed_[nn] == searchId_) return;
            const int nx = next % w, nz = next / w;
            float g = base + Octile(nx - x, nz - z);
            if (seen_[nn] == searchId_ && g >= cost_[nn]) return;
            seen_[nn] = searchId_;
            cost_[nn] = g;
            parent_[nn] = cell;
            open_.push_back({g + Octile(nx - gx, nz - gz) * kHeuristicWeight, next});
            std::push_heap(open_.begin(), open_.end(), later);
        };
        auto diagonal = [&](int dx, int dz) {
            if (jumps.Free(x + dx, z) && jumps.Free(x, z + dz)) jump(dx, dz);
        };
        const int parent = parent_[c];
        if (parent < 0) {
            // The start: every direction.
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx != 0 && dz != 0) diagonal(dx, dz);
                    else if (dx != 0 || dz != 0) jump(dx, dz);
            continue;
        }
        // Only the directions a path through here may need: on along the
        // way it came, and the turns a wall's end opens.
        const int dx = Sign(x - parent % w), dz = Sign(z - parent / w);
        if (dx != 0 && dz != 0) {
            jump(dx, 0);
            jump(0, dz);
            diagonal(dx, dz);
        } else if (dx != 0) {
            jump(dx, 0);
            for (int side : {-1, 1}) {
                if (!jumps.Free(x, z + side)) continue;
                jump(0, side);
                diagonal(dx, side);
            }
        } else {
            jump(0, dz);
            for (int side : {-1, 1}) {
                if (!jumps.Free(x + side, z)) continue;
                jump(side, 0);
                diagonal(side, dz);
            }
        }
    }
    if (!found) return false;
    // The jump points, then every cell between them (each leg is straight or diagonal).
    cells_.clear();
    for (int cell = goal; cell >= 0; cell = parent_[static_cast<std::size_t>(cell)]) {
        int from = parent_[static_cast<std::size_t>(cell)];
        cells_.push_back(cell);
        if (from < 0) break;
        int stepX = Sign(from % w - cell % w), stepZ = Sign(from / w - cell / w);
        for (int between = cell + stepZ * w + stepX; between != from; between += stepZ * w + stepX)
            cells_.push_back(between);
    }
    std::reverse(cells_.begin(), cells_.end());
    return true;
}

void NavMeshPathfinder::Straighten(const NavMeshGrid& grid, const Vec3& first, const Vec3& last, NavMeshPath& path,
                                   NavAreaMask mask) {
    // Waypoints whose neighbours always see each other: the start cell, the
    // turning cells of the stepped path, the goal cell, then the end itself.
    turns_.clear();
    turns_.push_back(grid.CenterOf(cells_.front()));
    for (std::size_t i = 1; i + 1 < cells_.size(); ++i) {
        int a = cells_[i - 1], b = cells_[i], c = cells_[i + 1];
        if (b - a != c - b) turns_.push_back(grid.CenterOf(b)); // index steps name the direction
    }
    if (cells_.size() > 1) turns_.push_back(grid.CenterOf(cells_.back()));
    turns_.push_back(last);

    // From each corner, go straight to the farthest waypoint in sight. A start
    // on the blocked rim of a wall sees nothing and steps onto its cell first.
    path.corners.push_back(first);
    Vec3 anchor = first;
    std::size_t k = 0;
    while (k < turns_.size()) {
        std::size_t j = k;
        while (j + 1 < turns_.size() && grid.LineWalkable(anchor, turns_[j + 1], mask)) ++j;
        anchor = turns_[j];
        path.corners.push_back(anchor);
        k = j + 1;
    }
}

bool NavMeshPathfinder::FindPath(const NavMeshGrid& grid, const Vec3& from, const Vec3& to, NavMeshPath& path,
                                 NavAreaMask mask) {
    path.Clear();
    Ends ends = Resolve(grid, from, to, true, mask);
    if (ends.status == NavMeshPathStatus::PathInvalid || !Search(grid, ends.start, ends.goal, mask)) return false;
    path.status = ends.status;
    const float y = grid.GroundHeight();
    Vec3 last = ends.exactGoal ? Vec3(to.x, y, to.z) : grid.CenterOf(ends.goal);
    Straighten(grid, Vec3(from.x, y, from.z), last, path, mask);
    return true;
}

} // namespace Engine
