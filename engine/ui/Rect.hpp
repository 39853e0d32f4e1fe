#pragma once
// An axis-aligned rectangle: position of its lower left corner and its size.
#include "engine/math/MathUtil.hpp"

namespace Engine {

struct Rect {
    Vec2 min{0};
    Vec2 size{0};

    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    // A point on the edge counts as inside.
    bool Contains(Vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace Engine
