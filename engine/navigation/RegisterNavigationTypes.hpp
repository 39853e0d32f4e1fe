#pragma once
// Registers the navigation components for scene data.
namespace Engine {

class TypeRegistry;

void RegisterNavigationTypes(TypeRegistry& registry);

} // namespace Engine
