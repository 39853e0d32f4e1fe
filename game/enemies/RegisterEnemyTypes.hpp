#pragma once
// Registers the enemy population's types for scene data.
namespace Engine {
class TypeRegistry;
}

namespace Enemy {
void RegisterEnemyTypes(Engine::TypeRegistry& registry);
}
