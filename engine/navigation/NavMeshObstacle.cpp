/*
 * Turns an obstacle's fields and transform into a world shape and signs it on and off at the
 * NavigationSystem.
 */
#include "engine/navigation/NavMeshObstacle.hpp"

#include "engine/core/World.hpp"
#include "engine/navigation/NavigationSystem.hpp"
#include "engine/physics/Collider.hpp"

#include <algorithm>

namespace Engine {

WorldShape NavMeshObstacle::WorldShapeNow() const {
    const Transform& transform = GetTransform();
    // The box takes half extents; abs keeps a mirrored scale positive: size 2 at scale -3 gives 3.
    if (shape == NavMeshObstacleShape::Box)
        return WorldShape::Box(transform.TransformPoint(center), transform.Rotation(),
                               size * 0.5f * glm::abs(transform.LossyScale()));
    return detail::CapsuleShapeOf(transform, center, radius, height, 1, true);
}

// The change count stands in for the whole transform when placements are compared.
NavMeshObstacle::Placement NavMeshObstacle::CurrentPlacement() const {
    return {shape, center, size, radius, height, GetTransform().ChangeCount()};
}

void NavMeshObstacle::OnEnable() { GetWorld().System<NavigationSystem>().AddObstacle(*this); }

void NavMeshObstacle::OnDisable() { GetWorld().System<NavigationSystem>().RemoveObstacle(*this); }

} // namespace Engine
