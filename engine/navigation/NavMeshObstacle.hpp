#pragma once
// Blocks the walkable grid under its shape while it is enabled (a closed gate,
// a wall of the forest). Enabling, disabling, moving or reshaping it updates
// the grid: enabling and disabling at once, moves and field changes by the
// next frame's navigation pass.
#include "engine/core/Component.hpp"
#include "engine/physics/Shapes.hpp"

#include <cstdint>
#include <vector>

namespace Engine {

enum class NavMeshObstacleShape { Capsule, Box };

template <class T> class TypeBuilder;

class NavMeshObstacle final : public Behaviour {
public:
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    Vec3 center{0};
    Vec3 size{1};        // box
    float radius = 0.5f; // capsule (upright)
    float height = 2;    // capsule

    static void Describe(TypeBuilder<NavMeshObstacle>& type);

    // Its shape where the transform and fields place it now.
    WorldShape WorldShapeNow() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    struct Placement {
        NavMeshObstacleShape shape;
        Vec3 center, size;
        float radius, height;
        std::uint32_t transformStamp;
        bool operator==(const Placement&) const = default;
    };
    Placement CurrentPlacement() const;

    std::vector<std::int32_t> cells_; // what it blocks now
    Placement stamped_{};
    bool blocking_ = false;
};

} // namespace Engine
