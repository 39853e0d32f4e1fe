/*
 * Makes the drawable components and the mesh kinds known to the type registry by name.
 */
#include "engine/graphics/RegisterGraphicsTypes.hpp"

#include "engine/graphics/DirectionalLight.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace Engine {

void RegisterGraphicsTypes(TypeRegistry& registry) {
    // Each number must equal its enumerator's value, which also indexes the per-kind lists.
    registry.AddEnum<MeshKind>("MeshKind",
                               {{"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Cone", 4}, {"Plane", 5}});
    registry.AddComponent<MeshRenderer>("MeshRenderer");
    registry.AddComponent<DirectionalLight>("DirectionalLight");
}

} // namespace Engine
