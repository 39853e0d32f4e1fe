#pragma once
// The engine's own bindable operations: an object's SetActive(bool) and a
// behaviour's SetEnabled(bool).
namespace Engine {

class TypeRegistry;

void RegisterSceneTypes(TypeRegistry& registry);

} // namespace Engine
