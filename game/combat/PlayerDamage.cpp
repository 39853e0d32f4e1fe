#include "game/combat/PlayerDamage.hpp"

#include "engine/scene/TypeBuilder.hpp"

void PlayerDamage::Describe(Engine::TypeBuilder<PlayerDamage>& type) {
    type.Field("CurrentTarget", &PlayerDamage::CurrentTarget);
}
