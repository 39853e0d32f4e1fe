// The map of the level's well-known objects against the shipped level: every
// name leads to an object, every enemy group to its manager's group and chest,
// every smith's line to its own offer, price and button; parts within an
// object are found below it.
#include "app/level/LevelObjects.hpp"

#include "game/enemies/EnemyManager.hpp"
#include "game/treasure/DowerChest.hpp"
#include "tests/scenarios/LevelRun.hpp"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

using ScenarioTest::LevelRun;

TEST(LevelObjects, EveryNameLeadsToAnObjectOfTheShippedLevelAndEveryGroupToItsChest) {
    TestSupport::TempFolder folder;
    LevelRun run(folder);
    // Start gives back a value only on failure, so an empty result is needed before the world may
    // be read.
    ASSERT_FALSE(run.session.Start().has_value());
    const Engine::World& world = run.session.GetWorld();
    for (const App::LevelObjects::Entry& entry : App::LevelObjects::All())
        EXPECT_NE(App::LevelObjects::Find(world, entry.name), nullptr) << entry.name << " at " << entry.path;
    for (const App::LevelObjects::EnemyGroup& group : App::LevelObjects::EnemyGroups()) {
        SCOPED_TRACE(group.name);
        auto* manager = App::LevelObjects::Get(world, group.manager).GetComponent<Enemy::EnemyManager>();
        ASSERT_NE(manager, nullptr);
        // ASSERT, not EXPECT: a failure must leave the test here, because the next line indexes
        // enemies with this number.
        ASSERT_LT(group.index, static_cast<int>(manager->enemies.size()));
        // Both sides are pointers, so the group must refer to the very same chest component, not
        // merely a similar one.
        EXPECT_EQ(manager->enemies[group.index].chest.Get(),
                  App::LevelObjects::Get(world, group.chest).GetComponent<DowerChest>());
        // A group may leave its gate name empty; only a given name is looked up.
        if (!group.gate.empty()) { EXPECT_NE(App::LevelObjects::Find(world, group.gate), nullptr); }
    }
}

TEST(LevelObjects, EveryNameIsGivenOnceAndEverySmithsLineHoldsItsOfferPriceAndButton) {
    // A set's insert returns false in second for a name it already holds, which is how a repeated
    // name shows.
    std::set<std::string_view> names;
    for (const App::LevelObjects::Entry& entry : App::LevelObjects::All())
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " is given twice";
    using App::LevelObjects::PathOf;
    for (const App::LevelObjects::SmithLine& line : App::LevelObjects::SmithLines()) {
        SCOPED_TRACE(line.line);
        // The added slash ends the match at a whole path part: for a line at A/Line1,
        // A/Line1/Offer passes but A/Line10/Offer does not.
        EXPECT_TRUE(PathOf(line.offer).starts_with(std::string(PathOf(line.line)) + "/")) << PathOf(line.offer);
        // Price and button are tested against the offer; as the offer lies below the line, they do
        // too.
        EXPECT_TRUE(PathOf(line.price).starts_with(std::string(PathOf(line.offer)) + "/")) << PathOf(line.price);
        EXPECT_TRUE(PathOf(line.buy).starts_with(std::string(PathOf(line.offer)) + "/")) << PathOf(line.buy);
    }
}

TEST(LevelObjects, APartIsFoundBelowItsObjectAndAMissingPartIsAnErrorNamingIt) {
    TestSupport::TempFolder folder;
    LevelRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    const Engine::World& world = run.session.GetWorld();
    // Comparing addresses shows that the object-and-part route and the direct name reach one
    // object.
    EXPECT_EQ(&App::LevelObjects::Get(world, "Gate1", "Sign/Price"), &App::LevelObjects::Get(world, "Gate1Price"));
    // For the same missing part Find answers null while Get, below, throws.
    EXPECT_EQ(App::LevelObjects::Find(world, "Gate1", "Sign/Nothing"), nullptr);
    try {
        App::LevelObjects::Get(world, "Gate1", "Sign/Nothing");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Gate1/Sign/Nothing"), std::string::npos) << error.what();
    }
}

TEST(LevelObjects, AnUnknownNameIsAnErrorThatNamesIt) {
    try {
        // PathOf needs no running level. The handler expects out_of_range, which is a logic_error,
        // so the runtime_error handler used for a missing part would not catch it.
        App::LevelObjects::PathOf("Dragon");
        FAIL() << "no error";
    } catch (const std::out_of_range& error) { EXPECT_NE(std::string(error.what()).find("Dragon"), std::string::npos); }
}
