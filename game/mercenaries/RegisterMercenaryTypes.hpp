#pragma once
// Registers the mercenary types for scene data.
namespace Engine {
class TypeRegistry;
}

namespace Mercenary {
void RegisterMercenaryTypes(Engine::TypeRegistry& registry);
}
