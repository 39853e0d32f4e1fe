/*
 * Enters Camera in the type registry under the name "Camera".
 */
#include "engine/camera/RegisterCameraTypes.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace Engine {

void RegisterCameraTypes(TypeRegistry& registry) { registry.AddComponent<Camera>("Camera"); }

} // namespace Engine
