#pragma once
// Registers the tutorial types for scene data.
namespace Engine {
class TypeRegistry;
}

void RegisterTutorialTypes(Engine::TypeRegistry& registry);
