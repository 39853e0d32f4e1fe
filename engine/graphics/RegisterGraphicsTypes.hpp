#pragma once
// Registers the drawable components (MeshRenderer, DirectionalLight) and the MeshKind names.
namespace Engine {

class TypeRegistry;

void RegisterGraphicsTypes(TypeRegistry& registry);

} // namespace Engine
