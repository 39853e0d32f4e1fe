#pragma once
// The walkable area of a scene: a square-celled grid over `size` (X by Z)
// around the object's position plus `center`, at that height. It is baked
// from the enabled solid colliders that are neither on a moving body nor on
// an object with a NavMeshObstacle, the first time navigation is used after
// the surface is enabled, and again on BuildNavMesh(). Colliders that come or
// go at run time (a gate, a wall that opens) need a NavMeshObstacle instead.
// The grid is aligned with the world axes; the object's rotation is not used.
#include "engine/core/Component.hpp"
#include "engine/math/MathUtil.hpp"

#include <cstdint>

namespace Engine {

template <class T> class TypeBuilder;

class NavMeshSurface final : public Behaviour {
public:
    Vec3 center{0};
    Vec2 size{150, 150};
    float cellSize = 0.25f;
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float stepHeight = 0.3f;
    std::int32_t layerMask = -1; // bits of the layers whose colliders block (-1: all)

    static void Describe(TypeBuilder<NavMeshSurface>& type);

    // Bakes the grid again now.
    void BuildNavMesh();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
