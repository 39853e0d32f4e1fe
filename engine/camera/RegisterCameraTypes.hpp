/*
 * Declares the camera registration, needing only a forward declaration of the registry.
 */
#pragma once

namespace Engine {

class TypeRegistry;

void RegisterCameraTypes(TypeRegistry& registry);

} // namespace Engine
