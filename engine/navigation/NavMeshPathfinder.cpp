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

float NavMeshPath::Length() const {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

NavMeshPathfinder::Ends NavMeshPathfinder::Resolve(const NavMeshGrid& grid, const Vec3& from, const Vec3& to) const {
    Ends ends;
    // An agent pressed a little into the widened rim of a wall still counts as on the grid.
    const float snap = grid.Settings().agentRadius + grid.CellSize();
    ends.start = grid.NearestWalkable(from, snap);
    if (ends.start < 0) return ends;
    std::uint32_t region = grid.Region(ends.start);
    int x, z;
    if (grid.CellAt(to, x, z) && grid.IsWalkable(grid.IndexOf(x, z)) && grid.Region(grid.IndexOf(x, z)) == region) {
        ends.goal = grid.IndexOf(x, z);
        ends.exactGoal = true;
        ends.status = NavMeshPathStatus::PathComplete;
        return ends;
    }
    ends.goal = grid.NearestWalkable(to, snap, region);
    if (ends.goal >= 0) {
        ends.status = NavMeshPathStatus::PathComplete;
        return ends;
    }
    ends.goal = grid.NearestWalkable(to, std::numeric_limits<float>::max(), region);
    ends.status = NavMeshPathStatus::PathPartial;
    return ends;
}

NavMeshPathStatus NavMeshPathfinder::Status(const NavMeshGrid& grid, const Vec3& from, const Vec3& to) {
    return Resolve(grid, from, to).status;
}

bool NavMeshPathfinder::Search(const NavMeshGrid& grid, int start, int goal) {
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
    const int w = grid.Width(), depth = grid.Depth();
    const int gx = goal % w, gz = goal / w;
    // A heuristic weighted above 1 expands far fewer cells on a big open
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
        auto relax = [&](int dx, int dz, float step) {
            int next = cell + dz * w + dx;
            std::size_t nn = static_cast<std::size_t>(next);
            if (closed_[nn] == searchId_) return;
            float g = base + step;
            if (seen_[nn] == searchId_ && g >= cost_[nn]) return;
            seen_[nn] = searchId_;
            cost_[nn] = g;
            parent_[nn] = cell;
            open_.push_back({g + Octile(x + dx - gx, z + dz - gz) * kHeuristicWeight, next});
            std::push_heap(open_.begin(), open_.end(), later);
        };
        // Orthogonal steps first; a diagonal one needs both cells beside it free.
        const bool left = x > 0 && grid.IsWalkable(cell - 1);
        const bool right = x + 1 < w && grid.IsWalkable(cell + 1);
        const bool back = z > 0 && grid.IsWalkable(cell - w);
        const bool front = z + 1 < depth && grid.IsWalkable(cell + w);
        if (left) relax(-1, 0, 1);
        if (right) relax(1, 0, 1);
        if (back) relax(0, -1, 1);
        if (front) relax(0, 1, 1);
        if (left && back && grid.IsWalkable(cell - 1 - w)) relax(-1, -1, kDiagonal);
        if (right && back && grid.IsWalkable(cell + 1 - w)) relax(1, -1, kDiagonal);
        if (left && front && grid.IsWalkable(cell - 1 + w)) relax(-1, 1, kDiagonal);
        if (right && front && grid.IsWalkable(cell + 1 + w)) relax(1, 1, kDiagonal);
    }
    if (!found) return false;
    cells_.clear();
    for (int cell = goal; cell >= 0; cell = parent_[static_cast<std::size_t>(cell)]) cells_.push_back(cell);
    std::reverse(cells_.begin(), cells_.end());
    return true;
}

void NavMeshPathfinder::Straighten(const NavMeshGrid& grid, const Vec3& first, const Vec3& last, NavMeshPath& path) {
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
        while (j + 1 < turns_.size() && grid.LineWalkable(anchor, turns_[j + 1])) ++j;
        anchor = turns_[j];
        path.corners.push_back(anchor);
        k = j + 1;
    }
}

bool NavMeshPathfinder::FindPath(const NavMeshGrid& grid, const Vec3& from, const Vec3& to, NavMeshPath& path) {
    path.Clear();
    Ends ends = Resolve(grid, from, to);
    if (ends.status == NavMeshPathStatus::PathInvalid || !Search(grid, ends.start, ends.goal)) return false;
    path.status = ends.status;
    const float y = grid.GroundHeight();
    Vec3 last = ends.exactGoal ? Vec3(to.x, y, to.z) : grid.CenterOf(ends.goal);
    Straighten(grid, Vec3(from.x, y, from.z), last, path);
    return true;
}

} // namespace Engine
