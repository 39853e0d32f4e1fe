#pragma once
// The six planes of what a camera sees, taken from its view-projection
// matrix, to leave out of a frame what lies wholly outside them.
#include "engine/math/MathUtil.hpp"

#include <array>

namespace Engine {

class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection) {
        auto row = [&](int i) {
            return Vec4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i], viewProjection[3][i]);
        };
        const Vec4 x = row(0), y = row(1), z = row(2), w = row(3);
        planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
        for (Vec4& plane : planes_) {
            const float length = glm::length(Vec3(plane));
            if (length > 0) plane /= length;
        }
    }

    // False only when the box lies wholly outside one of the planes.
    bool MaySee(const Vec3& low, const Vec3& high) const {
        for (const Vec4& plane : planes_) {
            const Vec3 farthest(plane.x >= 0 ? high.x : low.x, plane.y >= 0 ? high.y : low.y,
                                plane.z >= 0 ? high.z : low.z);
            if (glm::dot(Vec3(plane), farthest) + plane.w < 0) return false;
        }
        return true;
    }
    bool MaySee(const Vec3& centre, float radius) const {
        for (const Vec4& plane : planes_)
            if (glm::dot(Vec3(plane), centre) + plane.w < -radius) return false;
        return true;
    }

private:
    std::array<Vec4, 6> planes_;
};

} // namespace Engine
