/*
 * Adds the mercenary types to the type registry, each under a fixed text name: two data records,
 * the stats table asset and three components. The "MercenaryStatsTable." prefix ties the record
 * names to the asset they belong to.
 */
#include "game/mercenaries/RegisterMercenaryTypes.hpp"

#include "game/mercenaries/MercenaryManager.hpp"
#include "game/mercenaries/MercenaryScript.hpp"
#include "game/mercenaries/MercenaryStatsTable.hpp"
#include "game/mercenaries/TentCollider.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace Mercenary {

void RegisterMercenaryTypes(Engine::TypeRegistry& registry) {
    registry.AddRecord<MercenaryStatsTable::Stat>("MercenaryStatsTable.Stat");
    registry.AddRecord<MercenaryStatsTable::Data>("MercenaryStatsTable.Data");
    registry.AddAsset<MercenaryStatsTable>("MercenaryStatsTable");
    registry.AddComponent<MercenaryScript>("MercenaryScript");
    registry.AddComponent<MercenaryManager>("MercenaryManager");
    registry.AddComponent<TentCollider>("TentCollider");
}

} // namespace Mercenary
