// Every trade and treasure piece of the level live at once, in steady state:
// the smith's three traders with its labels, the watchtower's stages and its
// pad's trader, both gates with their signs, both gold mines filling and
// paying out with flying coins, and the advert chest jumping to a new spot
// every second. Built from the level's own templates and assets. Reports the
// time and the heap allocations of one frame.
#include "bench/support/AllocationCounter.hpp"
#include "game/RegisterGameTypes.hpp"
#include "game/trade/Gate.hpp"
#include "game/trade/SmithShop.hpp"
#include "game/trade/Trader.hpp"
#include "game/treasure/CoinsManager.hpp"
#include "game/treasure/GeneratorGold.hpp"

#include "engine/animation/AnimationSystem.hpp"
#include "engine/core/World.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TypeRegistry.hpp"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

// Builds a trader with two sections at 100000 and 200000 cash, whose actions set stat 0 and stat
// 1. The listener is the name of a SmithShop operation and is bound to both events, so the same
// price update runs when the trader starts and when it moves to its next section. Both arguments
// are spliced in unescaped.
std::string Trader(const std::string& name, const std::string& listener) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Trader", "fields": {"TradingList": [
        {"Storage": "Cash", "Price": 100000, "Action": [{"asset": "PlayerStatsConfig", "operation": "SetStat", "argument": 0}]},
        {"Storage": "Cash", "Price": 200000, "Action": [{"asset": "PlayerStatsConfig", "operation": "SetStat", "argument": 1}]}],
      "InitEvent": [{"target": "Smith", "component": "SmithShop", "operation": ")" +
           listener + R"("}],
      "NextTradeSectionEvent": [{"target": "Smith", "component": "SmithShop", "operation": ")" +
           listener + R"("}]}}]})";
}

// A bare text object. It becomes a child of Labels, and the smith's fields find it by path, such
// as Labels/P1, so a new name has to be changed in both places.
std::string Label(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Text"}]})";
}

// Places an instance of the shipped gold mine and overrides only the listed GeneratorGold fields,
// so the rest comes from the template.
std::string Mine(int n, float x) {
    // The prefix lacks only its final character, so n must be a single digit for the ID to keep
    // its 36 characters. Each mine needs its own n, which also forms the name that TradeLevel
    // looks up.
    const std::string id = "601d0000-0000-4000-8000-00000000000" + std::to_string(n);
    return R"({"instance": "Level/GoldMine", "name": "Mine)" + std::to_string(n) + R"(", "transform": {"position": [)" +
           std::to_string(x) + R"(, 0, 10]}, "overrides": [{"type": "GeneratorGold", "fields": {"timeToGeneration": 0.1,
             "maxGold": 40, "ID": ")" +
           id + R"(", "_Data": {"active": true}}}]})";
}

// Joins the fixed objects with the pieces from Trader, Label and Mine. Objects refer to each other
// by path from the scene root, such as Building/S0, and the constructor of TradeLevel finds the
// hero, mines and gates by the names given here, so names and references must change together. The
// pieces carry no commas of their own, so each joint here has to supply one. Gate1 keeps the price
// of its template, while Gate2 overrides it with 6000.
std::string LevelText() {
    return R"({"name": "Trade", "objects": [
      {"name": "Hero", "tag": "Player"},
      {"name": "CoinPoint", "transform": {"position": [0, 8, -4]}},
      {"name": "CoinsManager", "components": [{"type": "CoinsManager", "fields": {"point": "CoinPoint",
        "coinPrefab": {"template": "Treasure/Coin"}, "count": 24}}]},
      {"name": "Smith", "components": [{"type": "SmithShop", "fields": {
        "pricePlayer": "Labels/P1", "pricePlayerADS": "Labels/P2", "traderPlayer": "HeroSpeed",
        "priceMercenary": "Labels/M1", "priceMercenaryADS": "Labels/M2", "traderMercenary": "MercenaryStrength",
        "pricePickChest": "Labels/C1", "pricePickChestADS": "Labels/C2", "traderPickChest": "ChestCarrying"}}]},
      {"name": "Labels", "children": [)" +
           Label("P1") + ", " + Label("P2") + ", " + Label("M1") + ", " + Label("M2") + ", " + Label("C1") + ", " +
           Label("C2") + "]}, " + Trader("HeroSpeed", "PlayerUpdatePrice") + ", " +
           Trader("MercenaryStrength", "MercenaryUpdatePrice") + ", " +
           Trader("ChestCarrying", "CanPickebleChestPrice") +
           R"(,
      {"name": "Building", "components": [{"type": "ManagerStagesBuilding", "fields": {
        "stages": ["Building/S0", "Building/S1", "Building/S2"]}}],
       "children": [{"name": "S0"}, {"name": "S1"}, {"name": "S2"},
        {"name": "Pad", "components": [{"type": "Trader", "fields": {"TradingList": [
          {"Storage": "Cash", "Price": 100000, "Action": [{"target": "Building", "component": "ManagerStagesBuilding", "operation": "NextStage"}]}]}}]}]},
      {"instance": "Level/Gate", "name": "Gate1", "transform": {"position": [0, 0, 62]}},
      {"instance": "Level/Gate", "name": "Gate2", "transform": {"position": [0, 0, 102]},
       "overrides": [{"type": "Gate", "fields": {"price": 6000}}]},
      )" + Mine(1, 11) +
           ", " + Mine(2, 14) + R"(,
      {"name": "AdvertChest", "components": [{"type": "ADSChestManager", "fields": {"area": "AdvertChest/Area",
        "chest": "AdvertChest/Chest", "panelUI": "AdvertChest/Panel", "cash": "Cash", "coins": 250, "firstLevel": true}}],
       "children": [{"name": "Area", "transform": {"position": [11, 0, 2], "scale": [2, 1, 4]}},
                    {"name": "Chest", "active": false, "components": [{"type": "ChestADS", "fields": {"manager": "AdvertChest"}}]},
                    {"name": "Panel", "active": false}]}]})";
}

// Owns the world and keeps plain pointers into its scene. They stay usable only while those
// objects live, so nothing in the level may destroy the hero, a mine or a gate.
struct TradeLevel {
    Engine::TypeRegistry registry; // outlives the world
    Engine::World world;
    Engine::Scene* scene = nullptr;
    Engine::GameObject* hero = nullptr;
    GeneratorGold* mines[2] = {nullptr, nullptr};
    Gate* gates[2] = {nullptr, nullptr};
    int frame = 0;

    TradeLevel() {
        Engine::RegisterEngineTypes(registry);
        Game::RegisterGameTypes(registry);
        // Types and animation behaviours are both registered before anything is loaded, because
        // the data and the scene text refer to them by name.
        Game::RegisterGameBehaviours(world.System<Engine::AnimationSystem>().Behaviours(), registry);
        auto& loader = world.System<Engine::SceneLoader>();
        // The loader reads the shipped data folder in place, with no temporary copy to clean up.
        loader.Configure(registry, GAME_DATA_DIR);
        // Either failed load throws out of the benchmark, so no time is reported for a level that
        // is only partly there.
        if (auto data = loader.LoadGameData(); !data) throw std::runtime_error(data.Error());
        auto loaded = loader.LoadSceneText(LevelText(), "scenes/Trade.json");
        if (!loaded) throw std::runtime_error(loaded.Error());
        scene = *loaded;
        world.SetActiveScene(*scene);
        hero = scene->Find("Hero");
        for (int i = 0; i < 2; ++i) {
            // Names count from 1 and the arrays from 0, so mines[0] is Mine1 and gates[1] is
            // Gate2, the one with the overridden price.
            mines[i] = scene->Find("Mine" + std::to_string(i + 1))->GetComponent<GeneratorGold>();
            gates[i] = scene->Find("Gate" + std::to_string(i + 1))->GetComponent<Gate>();
        }
    }

    // One frame; every second the hero empties both mines (coins fly) and
    // walks into both gates and the smith's lines without the cash for them.
    void Step() {
        world.Step(0.02f);
        // The world moves on every call, but the hero acts only on each fiftieth: 50 x 0.02 = 1 s.
        // The visits come after the world's step, so what they start is first advanced by the next
        // frame.
        if (++frame % 50 != 0) return;
        // The scene text gives the hero no collider, so its visits are made by calling the
        // triggers directly. No exit is sent between them, and every visit is simply another
        // enter.
        for (GeneratorGold* mine : mines) mine->OnTriggerEnter(*hero);
        for (Gate* gate : gates) gate->OnTriggerEnter(*hero);
        // The smith is looked up again on every visit, so the cost of this search is part of the
        // measured frame.
        auto& smith = *scene->Find("Smith")->GetComponent<SmithShop>();
        smith.PlayerSpeedUpgrade();
        smith.MercenaryUpgrade();
        smith.MercenaryCanPickChest();
        smith.PriceUpdatePlayerSpeedUpdate();
    }
};

void BM_EveryTraderMineGateAndTheAdvertChestLive(benchmark::State& state) {
    TradeLevel level;
    // 20000 steps are 400 s of play and 400 rounds of visits.
    for (int i = 0; i < 20000; ++i) level.Step(); // warm up: coin flights, routine frames, label strings
    Bench::AllocationScope allocations;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        level.Step();
        ++frames;
    }
    // An average over quiet frames and the one in fifty with visits. If a round of visits made 50
    // allocations and the other frames none, this would read 1, so a small fraction can still mean
    // a burst each second.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
}
BENCHMARK(BM_EveryTraderMineGateAndTheAdvertChestLive)->Unit(benchmark::kMicrosecond);

} // namespace
