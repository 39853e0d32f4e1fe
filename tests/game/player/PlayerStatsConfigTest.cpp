#include "game/player/PlayerStatsConfig.hpp"

#include "tests/game/player/PlayerTestSupport.hpp"

#include <gtest/gtest.h>

#include <vector>

using Player::PlayerStatsConfig;
using Stat = PlayerStatsConfig::Stat;

namespace {

struct PlayerStatsConfigFixture : ::testing::Test {
    Engine::World world;
    PlayerStatsConfig& stats;
    std::vector<Stat> seen; // the row in force at each StatChangedEvent

    PlayerStatsConfigFixture() : stats(PlayerTest::AddStats(world, {3, 1}, {{4, 1.1f}, {5, 1.2f}, {6, 1.5f}})) {
        stats.StatChangedEvent.AddListener([this] { seen.push_back(stats.CurrentStat()); });
    }
};

void ExpectStat(const Stat& actual, const Stat& expected) {
    EXPECT_FLOAT_EQ(actual.speed, expected.speed);
    EXPECT_FLOAT_EQ(actual.animationSpeed, expected.animationSpeed);
}

} // namespace

TEST_F(PlayerStatsConfigFixture, LoadingTheAssetPutsTheDefaultRowInForceSilently) {
    ExpectStat(stats.CurrentStat(), {3, 1});
    EXPECT_TRUE(seen.empty());
}

TEST_F(PlayerStatsConfigFixture, SetStatInsideTheListPutsTheRowInForceAndTellsTheListeners) {
    stats.SetStat(2);
    ExpectStat(stats.CurrentStat(), {6, 1.5f});
    ASSERT_EQ(seen.size(), 1u);
    ExpectStat(seen[0], {6, 1.5f});
}

TEST_F(PlayerStatsConfigFixture, SetStatOfTheRowAlreadyInForceStillTellsTheListeners) {
    stats.SetStat(0);
    stats.SetStat(0);
    EXPECT_EQ(seen.size(), 2u);
    ExpectStat(stats.CurrentStat(), {4, 1.1f});
}

TEST_F(PlayerStatsConfigFixture, SetStatOutsideTheListChangesAndRaisesNothing) {
    stats.SetStat(1);
    for (int cursor : {3, 4, 1000, -1}) {
        SCOPED_TRACE(cursor);
        stats.SetStat(cursor);
        ExpectStat(stats.CurrentStat(), {5, 1.2f});
        EXPECT_EQ(seen.size(), 1u);
    }
}

TEST_F(PlayerStatsConfigFixture, SceneDataCanBindSetStatWithTheRowIndex) {
    const Engine::TypeInfo* type = PlayerTest::Registry().Find<PlayerStatsConfig>();
    ASSERT_NE(type, nullptr);
    const Engine::OperationInfo* setStat = type->FindOperation("SetStat");
    ASSERT_NE(setStat, nullptr);
    std::int32_t row = 1;
    void* arguments[] = {&row};
    setStat->call(stats, arguments);
    ExpectStat(stats.CurrentStat(), {5, 1.2f});
}
