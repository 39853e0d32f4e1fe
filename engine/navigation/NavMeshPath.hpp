#pragma once
// A computed walk: its status and its corners (the points where it turns,
// from the start to the end).
#include "engine/math/MathUtil.hpp"

#include <vector>

namespace Engine {

enum class NavMeshPathStatus {
    PathComplete, // ends at the target
    PathPartial,  // the target cannot be reached: ends at the closest reachable place
    PathInvalid,  // the start is off the walkable grid: no corners
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vec3> corners; // kept between uses, so a reused path does not allocate

    void Clear() {
        status = NavMeshPathStatus::PathInvalid;
        corners.clear();
    }
    // Length along the corners.
    float Length() const;
};

} // namespace Engine
