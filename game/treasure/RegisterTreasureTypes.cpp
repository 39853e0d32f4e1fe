#include "game/treasure/RegisterTreasureTypes.hpp"

#include "engine/scene/TypeRegistry.hpp"
#include "game/treasure/Cash.hpp"
#include "game/treasure/CashDisplay.hpp"
#include "game/treasure/CoinFlight.hpp"
#include "game/treasure/CoinsManager.hpp"

void RegisterTreasureTypes(Engine::TypeRegistry& registry) {
    registry.AddRecord<Cash::Data>("Cash.Data");
    registry.AddAsset<Cash>("Cash");
    registry.AddComponent<CashDisplay>("CashDisplay");
    registry.AddComponent<CoinFlight>("CoinFlight");
    registry.AddComponent<CoinsManager>("CoinsManager");
}
