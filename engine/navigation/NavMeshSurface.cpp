/*
 * Passes the component's bake, enable and disable calls on to the world's NavigationSystem, which
 * holds one current surface.
 */
#include "engine/navigation/NavMeshSurface.hpp"

#include "engine/core/World.hpp"
#include "engine/navigation/NavigationSystem.hpp"

namespace Engine {

void NavMeshSurface::BuildNavMesh() { GetWorld().System<NavigationSystem>().Bake(*this); }

void NavMeshSurface::OnEnable() { GetWorld().System<NavigationSystem>().SetSurface(this); }

void NavMeshSurface::OnDisable() {
    NavigationSystem& navigation = GetWorld().System<NavigationSystem>();
    // A surface enabled later may have taken over.
    if (navigation.Surface() == this) navigation.SetSurface(nullptr);
}

} // namespace Engine
