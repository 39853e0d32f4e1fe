/*
 * Makes the treasure types known to the engine's registry under fixed names, sorted into records,
 * the Cash asset and components.
 */
#include "game/treasure/RegisterTreasureTypes.hpp"

#include "engine/scene/TypeRegistry.hpp"
#include "game/treasure/ADSChestManager.hpp"
#include "game/treasure/AdvertPanel.hpp"
#include "game/treasure/Cash.hpp"
#include "game/treasure/CashDisplay.hpp"
#include "game/treasure/CashPopups.hpp"
#include "game/treasure/CoinFlight.hpp"
#include "game/treasure/ChestADS.hpp"
#include "game/treasure/CoinsManager.hpp"
#include "game/treasure/DowerChest.hpp"
#include "game/treasure/GeneratorGold.hpp"

// A new treasure type needs a line of its own here before it can be found by name.
void RegisterTreasureTypes(Engine::TypeRegistry& registry) {
    registry.AddRecord<Cash::Data>("Cash.Data");
    registry.AddAsset<Cash>("Cash");
    registry.AddComponent<CashDisplay>("CashDisplay");
    registry.AddComponent<CashPopups>("CashPopups");
    registry.AddComponent<CoinFlight>("CoinFlight");
    registry.AddComponent<CoinsManager>("CoinsManager");
    registry.AddComponent<DowerChest>("DowerChest");
    // The registered name differs from the C++ one, so renaming the struct must leave this string
    // alone.
    registry.AddRecord<GeneratorGoldData>("GeneratorGold.Data");
    registry.AddComponent<GeneratorGold>("GeneratorGold");
    // The names drop the ADS namespace, so they must not clash with the others in this list.
    registry.AddComponent<ADS::ADSChestManager>("ADSChestManager");
    registry.AddComponent<ADS::ChestADS>("ChestADS");
    registry.AddComponent<ADS::AdvertPanel>("AdvertPanel");
}
