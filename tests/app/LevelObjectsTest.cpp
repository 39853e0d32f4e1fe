// The map of the level's well-known objects against the shipped level: every
// name leads to an object, and every enemy group to its manager's group and chest.
#include "app/LevelObjects.hpp"

#include "game/enemies/EnemyManager.hpp"
#include "game/treasure/DowerChest.hpp"
#include "tests/scenarios/LevelRun.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

using ScenarioTest::LevelRun;

TEST(LevelObjects, EveryNameLeadsToAnObjectOfTheShippedLevelAndEveryGroupToItsChest) {
    TestSupport::TempFolder folder;
    LevelRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    const Engine::World& world = run.session.GetWorld();
    for (const App::LevelObjects::Entry& entry : App::LevelObjects::All())
        EXPECT_NE(App::LevelObjects::Find(world, entry.name), nullptr) << entry.name << " at " << entry.path;
    for (const App::LevelObjects::EnemyGroup& group : App::LevelObjects::EnemyGroups()) {
        SCOPED_TRACE(group.name);
        auto* manager = App::LevelObjects::Get(world, group.manager).GetComponent<Enemy::EnemyManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_LT(group.index, static_cast<int>(manager->enemies.size()));
        EXPECT_EQ(manager->enemies[group.index].chest.Get(),
                  App::LevelObjects::Get(world, group.chest).GetComponent<DowerChest>());
        if (!group.gate.empty()) { EXPECT_NE(App::LevelObjects::Find(world, group.gate), nullptr); }
    }
}

TEST(LevelObjects, AnUnknownNameIsAnErrorThatNamesIt) {
    try {
        App::LevelObjects::PathOf("Dragon");
        FAIL() << "no error";
    } catch (const std::out_of_range& error) { EXPECT_NE(std::string(error.what()).find("Dragon"), std::string::npos); }
}
