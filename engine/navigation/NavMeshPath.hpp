#pragma once
// A computed walk: its status and its corners (the points where it turns,
// from the start to the end); and the mask of areas a walk may use.
#include "engine/math/MathUtil.hpp"

#include <cstdint>
#include <vector>

namespace Engine {

using NavAreaMask = std::uint32_t; // bit n: area n may be walked
inline constexpr NavAreaMask kAllNavAreas = ~NavAreaMask{0};
inline constexpr int kNavAreaCount = 32;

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
