#include "game/RegisterGameTypes.hpp"

#include "game/combat/RegisterCombatTypes.hpp"
#include "game/items/RegisterItemsTypes.hpp"
#include "game/level/RegisterLevelTypes.hpp"
#include "game/mercenaries/RegisterMercenaryTypes.hpp"
#include "game/persistence/RegisterPersistenceTypes.hpp"
#include "game/player/RegisterPlayerTypes.hpp"
#include "game/treasure/RegisterTreasureTypes.hpp"

namespace Game {

void RegisterGameTypes(Engine::TypeRegistry& registry) {
    SaveLoadSystem::RegisterPersistenceTypes(registry);
    Items::RegisterItemsTypes(registry);
    Mercenary::RegisterMercenaryTypes(registry);
    ::RegisterCombatTypes(registry);
    ::RegisterPlayerTypes(registry);
    ::RegisterTreasureTypes(registry);
    ::RegisterLevelTypes(registry);
}

} // namespace Game
