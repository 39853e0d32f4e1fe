#pragma once
// Registers the trade and progression types for scene data.
namespace Engine {
class TypeRegistry;
}

namespace Trade {
void RegisterTradeTypes(Engine::TypeRegistry& registry);
}
