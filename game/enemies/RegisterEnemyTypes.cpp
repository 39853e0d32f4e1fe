#include "game/enemies/RegisterEnemyTypes.hpp"

#include "game/enemies/CloudManager.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace Enemy {

void RegisterEnemyTypes(Engine::TypeRegistry& registry) { registry.AddComponent<CloudManager>("CloudManager"); }

} // namespace Enemy
