/*
 * Gives the trade types the names they are registered under, as records for plain data and as
 * components for behaviours.
 */
#include "game/trade/RegisterTradeTypes.hpp"

#include "game/trade/BuildStage.hpp"
#include "game/trade/CampGroundUI.hpp"
#include "game/trade/Gate.hpp"
#include "game/trade/ManagerStagesBuilding.hpp"
#include "game/trade/OfferAffordance.hpp"
#include "game/trade/SmithShop.hpp"
#include "game/trade/Trader.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace Trade {

void RegisterTradeTypes(Engine::TypeRegistry& registry) {
    // Records are the data that components hold: TradeSection is the element of a trader's
    // TradingList.
    registry.AddRecord<Trader::TradeSection>("Trader.TradeSection");
    registry.AddRecord<TraderData>("Trader.Data");
    registry.AddComponent<Trader>("Trader");
    registry.AddComponent<SmithShop>("SmithShop");
    registry.AddComponent<OfferAffordance>("OfferAffordance");
    registry.AddComponent<CampGroundUI>("CampGroundUI");
    registry.AddRecord<GateData>("Gate.Data");
    registry.AddComponent<Gate>("Gate");
    // The names carry no C++ namespace, and a record's dotted name differs from its struct's, so
    // moving or renaming a type leaves its string unchanged.
    registry.AddRecord<Game::BuildingSystem::ManagerStagesBuildingData>("ManagerStagesBuilding.Data");
    registry.AddComponent<Game::BuildingSystem::ManagerStagesBuilding>("ManagerStagesBuilding");
    registry.AddComponent<Game::BuildingSystem::BuildStage>("BuildStage");
}

} // namespace Trade
