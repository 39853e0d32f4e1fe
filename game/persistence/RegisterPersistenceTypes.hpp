#pragma once
// Registers the save manager and the example saveable for scene data.
namespace Engine {
class TypeRegistry;
}

namespace Game::SaveLoadSystem {
void RegisterPersistenceTypes(Engine::TypeRegistry& registry);
}
