#pragma once
// What the mercenary tests share: the registry with the game's types, setting
// scene-data fields by their names, and the stats table loaded into a world.
#include "engine/core/World.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/RegisterGameTypes.hpp"
#include "game/mercenaries/MercenaryStatsTable.hpp"
#include "tests/support/GameTypes.hpp"
#include "tests/support/ReflectedField.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace MercenaryTest {

inline const Engine::TypeRegistry& Registry() { return TestSupport::GameTypes(); }

template <class V, class Owner> void SetField(Owner& owner, std::string_view name, V value) {
    TestSupport::SetField(Registry(), owner, name, std::move(value));
}

template <class V, class Owner> V& Field(Owner& owner, std::string_view name) {
    return TestSupport::FieldOf<V>(Registry(), owner, name);
}

// A stats table with a default level and buyable levels, loaded (and so
// enabled) into the world's asset store.
inline Mercenary::MercenaryStatsTable& AddStatsTable(Engine::World& world,
                                                     Mercenary::MercenaryStatsTable::Stat defaults,
                                                     std::vector<Mercenary::MercenaryStatsTable::Stat> levels = {},
                                                     std::string id = "") {
    auto table = std::make_unique<Mercenary::MercenaryStatsTable>();
    table->SetName("MercenaryStatsTable");
    SetField(*table, "DefaultStat", defaults);
    SetField(*table, "Stats", std::move(levels));
    SetField(*table, "ID", std::move(id));
    return static_cast<Mercenary::MercenaryStatsTable&>(world.System<Engine::AssetStore>().Add(std::move(table)));
}

} // namespace MercenaryTest
