/*
 * Describes the manager's single field, the boss list, by name.
 */
#include "game/combat/BossManager.hpp"

#include "engine/scene/TypeBuilder.hpp"

void BossManager::Describe(Engine::TypeBuilder<BossManager>& type) { type.Field("bosses", &BossManager::bosses); }
