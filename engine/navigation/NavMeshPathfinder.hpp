#pragma once
// Paths over a NavMeshGrid: the status of a walk from a point to a point (a
// lookup of regions, cheap enough to ask often) and the full path (a
// jump-point search over the cells, then straightened into corners). Buffers are kept between searches,
// so a warmed-up pathfinder does not allocate.
#include "engine/navigation/NavMeshGrid.hpp"
#include "engine/navigation/NavMeshPath.hpp"

#include <cstdint>
#include <vector>

namespace Engine {

class NavMeshPathfinder {
public:
    // Room for the paths across a level from the start, so that a walk longer
    // than any before does not allocate.
    NavMeshPathfinder();
    // Complete when `to` (or a walkable place within an agent radius and a
    // cell of it) can be reached from `from`; partial when it cannot; invalid
    // when `from` is not on (or within that distance of) a walkable cell.
    // Only cells of the areas in `mask` are walked.
    NavMeshPathStatus Status(const NavMeshGrid& grid, const Vec3& from, const Vec3& to,
                             NavAreaMask mask = kAllNavAreas);
    // Fills `path`; true unless the path is invalid.
    bool FindPath(const NavMeshGrid& grid, const Vec3& from, const Vec3& to, NavMeshPath& path,
                  NavAreaMask mask = kAllNavAreas);

private:
    struct Ends {
        NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
        int start = -1;
        int goal = -1;
        bool exactGoal = false; // `to` itself lies on the goal cell
    };
    // With partialGoal, a target out of reach gets the closest reachable cell as its goal.
    Ends Resolve(const NavMeshGrid& grid, const Vec3& from, const Vec3& to, bool partialGoal, NavAreaMask mask) const;
    bool Search(const NavMeshGrid& grid, int start, int goal, NavAreaMask mask);
    void Straighten(const NavMeshGrid& grid, const Vec3& first, const Vec3& last, NavMeshPath& path, NavAreaMask mask);

    struct OpenEntry {
        float f;
        std::int32_t cell;
    };
    std::vector<float> cost_;
    std::vector<std::int32_t> parent_;
    std::vector<std::uint32_t> seen_;   // == searchId_ when cost_/parent_ hold this search's values
    std::vector<std::uint32_t> closed_; // == searchId_ when expanded in this search
    std::uint32_t searchId_ = 0;
    std::vector<OpenEntry> open_;
    std::vector<std::int32_t> cells_;
    std::vector<Vec3> turns_;
};

} // namespace Engine
