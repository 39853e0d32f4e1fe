/*
 * Gathers the registration functions of the game's areas behind two entry points, one for types
 * and one for animator state behaviours. The type calls all fill the same registry, one after the
 * other. The behaviours are then registered against that filled registry, so the types have to go
 * in first.
 */
#include "game/RegisterGameTypes.hpp"

#include "game/combat/RegisterCombatTypes.hpp"
#include "game/enemies/RegisterEnemyTypes.hpp"
#include "game/items/RegisterItemsTypes.hpp"
#include "game/level/RegisterLevelTypes.hpp"
#include "game/mercenaries/RegisterMercenaryTypes.hpp"
#include "game/persistence/RegisterPersistenceTypes.hpp"
#include "game/player/RegisterPlayerTypes.hpp"
#include "game/presentation/RegisterPresentationTypes.hpp"
#include "game/trade/RegisterTradeTypes.hpp"
#include "game/treasure/RegisterTreasureTypes.hpp"
#include "game/tutorial/RegisterTutorialTypes.hpp"

namespace Game {

void RegisterGameTypes(Engine::TypeRegistry& registry) {
    // Some areas keep their function in a namespace and others at global scope; the leading ::
    // makes the lookup start at global scope.
    SaveLoadSystem::RegisterPersistenceTypes(registry);
    Items::RegisterItemsTypes(registry);
    Mercenary::RegisterMercenaryTypes(registry);
    ::RegisterCombatTypes(registry);
    Enemy::RegisterEnemyTypes(registry);
    ::RegisterPlayerTypes(registry);
    ::RegisterTreasureTypes(registry);
    ::RegisterLevelTypes(registry);
    ::RegisterPresentationTypes(registry);
    Trade::RegisterTradeTypes(registry);
    ::RegisterTutorialTypes(registry);
}

void RegisterGameBehaviours(Engine::StateMachineBehaviourFactory& behaviours, const Engine::TypeRegistry& registry) {
    ::RegisterPresentationBehaviours(behaviours, registry);
}

} // namespace Game
