/*
 * Ties names to the members of the navigation components and enters those components in a type
 * registry. Each Describe lists the fields and operations of its own class through member
 * pointers, and RegisterNavigationTypes adds the enum and then the four components. A member left
 * out of its Describe is not listed under any name here.
 */
#include "engine/navigation/RegisterNavigationTypes.hpp"

#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavMeshAreaVolume.hpp"
#include "engine/navigation/NavMeshObstacle.hpp"
#include "engine/navigation/NavMeshSurface.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace Engine {

void NavMeshSurface::Describe(TypeBuilder<NavMeshSurface>& type) {
    // Bake reads these values only while it runs, so a changed one reaches the grid with the next
    // bake.
    type.Field("center", &NavMeshSurface::center)
        .Field("size", &NavMeshSurface::size)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("stepHeight", &NavMeshSurface::stepHeight)
        .Field("layerMask", &NavMeshSurface::layerMask)
        .Operation("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
}

void NavMeshObstacle::Describe(TypeBuilder<NavMeshObstacle>& type) {
    type.Field("shape", &NavMeshObstacle::shape)
        .Field("center", &NavMeshObstacle::center)
        .Field("size", &NavMeshObstacle::size)
        .Field("radius", &NavMeshObstacle::radius)
        .Field("height", &NavMeshObstacle::height);
}

void NavMeshAreaVolume::Describe(TypeBuilder<NavMeshAreaVolume>& type) {
    // TagAreas reads the area when it tags the cells, so a new value shows in the grid after the
    // next tagging.
    type.Field("center", &NavMeshAreaVolume::center)
        .Field("size", &NavMeshAreaVolume::size)
        .Field("area", &NavMeshAreaVolume::area);
}

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& type) {
    // Only settings are listed; walking state such as velocity_ is left out.
    type.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("areaMask", &NavMeshAgent::areaMask)
        .Operation("ResetPath", &NavMeshAgent::ResetPath);
}

void RegisterNavigationTypes(TypeRegistry& registry) {
    // The numbers are written by hand, so they must be kept equal to the enumerators' values if
    // those are reordered or extended.
    registry.AddEnum<NavMeshObstacleShape>("NavMeshObstacleShape", {{"Capsule", 0}, {"Box", 1}});
    registry.AddComponent<NavMeshSurface>("NavMeshSurface");
    registry.AddComponent<NavMeshObstacle>("NavMeshObstacle");
    registry.AddComponent<NavMeshAgent>("NavMeshAgent");
    registry.AddComponent<NavMeshAreaVolume>("NavMeshAreaVolume");
}

} // namespace Engine
