/*
 * Turns the volume's centre and size into a world box, with the size made positive so the corners
 * stay ordered, and registers the volume with the navigation system while enabled.
 */
#include "engine/navigation/NavMeshAreaVolume.hpp"

#include "engine/core/World.hpp"
#include "engine/navigation/NavigationSystem.hpp"

namespace Engine {

Vec3 NavMeshAreaVolume::Min() const { return GetTransform().Position() + center - glm::abs(size) * 0.5f; }

Vec3 NavMeshAreaVolume::Max() const { return GetTransform().Position() + center + glm::abs(size) * 0.5f; }

void NavMeshAreaVolume::OnEnable() { GetWorld().System<NavigationSystem>().AddAreaVolume(*this); }

void NavMeshAreaVolume::OnDisable() { GetWorld().System<NavigationSystem>().RemoveAreaVolume(*this); }

} // namespace Engine
