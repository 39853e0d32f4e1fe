/*
 * Checks how EnemyManager sizes and places its waves, what coins it puts in the chests and what it
 * saves. A test describes its groups as GroupShape values, Build makes a manager from them, and
 * LoadData may hand it a saved record before the first step. After that step the pools are filled,
 * and the 0.1 seconds that follow bring up the first wave. ClearAndTakeChest then drives a group
 * from one wave to the next. Results are read from the pools, the chest, the JSON record and the
 * captured log.
 */
#include "game/enemies/EnemyManager.hpp"

#include "EnemyTestSupport.hpp"

#include "game/treasure/DowerChest.hpp"

#include "engine/base/Log.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace EnemyTest;
using Enemy::EnemyData;
using Enemy::EnemyHealth;
using Enemy::EnemyManager;

namespace {

// The defaults give one template, three instances, three spawn points and a size of 0, so a bare
// {} brings up one enemy first. The tests use designated initialisers, which must follow the order
// of declaration here, so moving a field breaks their build.
struct GroupShape {
    int templates = 1;
    int amount = 3;
    int spawnPoints = 3;
    int countNow = 0;
    int level = 0;
    bool bigEnemy = false;
};

struct ManagerFixture : ::testing::Test, EnemyWorld {
    Engine::GameObject* templates = nullptr;
    EnemyManager* manager = nullptr;

    ManagerFixture() {
        templates = &world.CreateGameObject("Templates");
        // Switched off so that the templates under it are not active in the scene themselves; the
        // tests look only at pool members.
        templates->SetActive(false);
    }

    // A manager with these groups, not yet woken: a saved record may be loaded first.
    EnemyManager& Build(std::initializer_list<GroupShape> shapes) {
        // Holds back waking while the groups are put together. At AddComponent the manager's list
        // is still empty.
        Engine::World::ConstructionScope scope(world);
        Engine::GameObject& object = world.CreateGameObject("EnemyManager");
        manager = &object.AddComponent<EnemyManager>();
        int index = 0;
        for (const GroupShape& shape : shapes) {
            EnemyData group;
            std::string name = "Group" + std::to_string(index++);
            for (int t = 0; t < shape.templates; ++t)
                group.prefabs.emplace_back(MakeEnemy(2, &templates->GetTransform()).GetGameObject());
            Engine::GameObject& spots = world.CreateGameObject(name);
            for (int p = 0; p < shape.spawnPoints; ++p) {
                auto& point = world.CreateGameObject("SpawnPoint (" + std::to_string(p) + ")", spots.GetTransform());
                // The index was already raised for the name, so group 0 lies at z = 10 and group 1
                // at z = 20, with points at x = 0, 2, 4. No two points share a position, so
                // comparing positions identifies the point.
                point.GetTransform().SetPosition({float(p) * 2, 0, float(index) * 10});
                group.spawnPoins.emplace_back(point);
            }
            if (shape.bigEnemy) {
                EnemyHealth& big = MakeEnemy(5, &spots.GetTransform(), "BigEnemy");
                // Also the mark by which the first test tells the big enemy from the ordinary
                // members of the pool.
                big.RandimizePosition = false;
                // Must start switched off, because BigUp takes the object's own active flag as the
                // sign that a wave brought it up.
                big.GetGameObject().SetActive(false);
                group.BigEnemy = &big.GetGameObject();
            }
            group.amount = shape.amount;
            group.countNow = shape.countNow;
            group.level = shape.level;
            group.chest = &world.CreateGameObject(name + "Chest").AddComponent<DowerChest>();
            manager->enemies.push_back(group);
        }
        return *manager;
    }
    EnemyData& Group(std::size_t i) { return manager->enemies[i]; }
    static EnemyHealth& Health(const Engine::Ref<Engine::GameObject>& member) {
        return *member->GetComponent<EnemyHealth>();
    }
    // The group's enemies that are up now.
    std::vector<EnemyHealth*> Up(std::size_t group) {
        // A killed enemy stays active for a while, so the active flag alone would still count it;
        // alive must hold too. The big enemy sits in the same pool and is counted when it is up.
        // The result is a separate list, so enemies can be killed while walking it.
        std::vector<EnemyHealth*> up;
        for (auto& member : Group(group).pool)
            if (member->ActiveSelf() && Health(member).alive) up.push_back(&Health(member));
        return up;
    }
    bool BigUp(std::size_t group) { return Group(group).BigEnemy->ActiveSelf(); }
    // Kills the group, waits for its chest to open, and takes the chest away
    // as a delivery's hide animation would; returns the seconds from then to
    // the next wave.
    double ClearAndTakeChest(std::size_t group) {
        // 99 is far above the 2 hit points of an ordinary enemy and the 5 of the big one, so a
        // single call is enough for either.
        for (EnemyHealth* enemy : Up(group)) enemy->TakeDamage(99);
        DowerChest& chest = *Group(group).chest;
        double killed = world.GetTime().Now();
        while (!chest.open && world.GetTime().Now() - killed < 5) world.Step(kStep);
        // The wait above gives up after 5 seconds so that a chest that stays shut fails here
        // instead of hanging the run.
        EXPECT_LE(world.GetTime().Now() - killed, 0.32);
        StepSeconds(world, 2); // the dead are switched off
        chest.GetGameObject().SetActive(false);
        // The clock starts after the two seconds given to the dead, so the returned time covers
        // only the chest's absence. The chest becoming active again is taken as the start of the
        // next wave, and it must be closed by then.
        double taken = world.GetTime().Now();
        while (!chest.GetGameObject().ActiveSelf() && world.GetTime().Now() - taken < 10) world.Step(kStep);
        EXPECT_FALSE(chest.open);
        return world.GetTime().Now() - taken;
    }
    std::string Record() { return manager->SaveData(); }
    static bool Logged(const Engine::ScopedLogCapture& log, std::string_view part) {
        auto lines = log.Texts();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(part) != line.npos; });
    }
};

} // namespace

// With an amount of 3 the waves run 1, 2, 3, then 3 with the big enemy. Coins are 10 an enemy at
// level 0, and the big enemy's wave pays 10 more: 3 * 10 + 10 = 40.
TEST_F(ManagerFixture, ANewGameGrowsItsWavesOneByOneAndTheBigEnemyJoinsOnceTheLimitUnlockedIt) {
    Build({{.bigEnemy = true}});
    world.Step(kStep);
    ASSERT_EQ(Group(0).pool.size(), 4u); // three instances, then the big enemy
    EXPECT_EQ(Group(0).pool.back(), Group(0).BigEnemy);
    // The first step only fills the pool; nobody is up until the short wait below has passed.
    EXPECT_TRUE(Up(0).empty());
    StepSeconds(world, 0.1f);
    ASSERT_EQ(Up(0).size(), 1u);
    EXPECT_EQ(Up(0)[0]->GetGameObject().Parent(), Group(0).spawnPoins[0].Get());
    EXPECT_EQ(Up(0)[0]->GetTransform().Position(), Group(0).spawnPoins[0]->GetTransform().Position());
    EXPECT_EQ(Group(0).chest->coins, 10);
    EXPECT_EQ(Record(), R"({"enemyCounts":[1],"activeBigEnemy":false})");

    // big and unlocked are separate because they change one wave apart: the first wave of three
    // sets the saved flag, but the big enemy joins only in the wave after it.
    struct Wave {
        std::size_t enemies;
        int coins;
        bool big;
        bool unlocked;
    };
    for (const Wave& wave : {Wave{2, 20, false, false}, Wave{3, 30, false, true}, Wave{3, 40, true, true}}) {
        SCOPED_TRACE(wave.coins);
        double waited = ClearAndTakeChest(0);
        EXPECT_GE(waited, 5);
        EXPECT_LE(waited, 6.05);
        EXPECT_EQ(Up(0).size(), wave.enemies + (wave.big ? 1 : 0));
        EXPECT_EQ(BigUp(0), wave.big);
        EXPECT_EQ(Group(0).chest->coins, wave.coins);
        // The saved count leaves the big enemy out: with four enemies up in the last wave the
        // record still says 3.
        EXPECT_EQ(Record(), R"({"enemyCounts":[)" + std::to_string(wave.enemies) + R"(],"activeBigEnemy":)" +
                                (wave.unlocked ? "true" : "false") + "}");
    }
    // Every wave of the first three spawn points, whoever drew which.
    std::vector<Engine::GameObject*> parents;
    for (EnemyHealth* enemy : Up(0))
        if (enemy->RandimizePosition) parents.push_back(enemy->GetGameObject().Parent());
    // std::unique drops only neighbouring duplicates, so the parents have to be sorted before the
    // distinct ones are counted. Three distinct parents mean no two enemies share a point.
    std::sort(parents.begin(), parents.end());
    EXPECT_EQ(std::unique(parents.begin(), parents.end()) - parents.begin(), 3);
}

TEST_F(ManagerFixture, ARestartSpawnsTheSavedSizesAtOnceAndTheUnlockAddsTheBonus) {
    // Two templates with an amount of 2 give four ordinary instances, which is why a saved size of
    // 4 can be met in full although the amount is 2.
    Build({{.templates = 2, .amount = 2, .spawnPoints = 4, .level = 2, .bigEnemy = true}, {}});
    manager->LoadData(R"({"enemyCounts":[4,1],"activeBigEnemy":true})");
    world.Step(kStep);
    StepSeconds(world, 0.1f);
    // A loaded size is used as it stands, while a size from the scene grows by one before its
    // first wave.
    EXPECT_EQ(Up(0).size(), 4u);
    EXPECT_FALSE(BigUp(0));                // its wave of 4 is not its amount of 2
    EXPECT_EQ(Group(0).chest->coins, 150); // 120 for four enemies at level 2, 30 for the unlock
    EXPECT_EQ(Up(1).size(), 1u);
    EXPECT_EQ(Group(1).chest->coins, 10); // no big enemy, no bonus
    EXPECT_EQ(Record(), R"({"enemyCounts":[4,1],"activeBigEnemy":true})");
}

TEST_F(ManagerFixture, ARestartWithThreeAndOneSpawnsThoseWaves) {
    Build({{}, {}});
    manager->LoadData(R"({"enemyCounts":[3,1],"activeBigEnemy":false})");
    world.Step(kStep);
    StepSeconds(world, 0.1f);
    EXPECT_EQ(Up(0).size(), 3u);
    EXPECT_EQ(Up(1).size(), 1u);
    // The flag was loaded as false and turns true because a wave of 3 equals the amount of 3. It
    // does so although neither group has a big enemy.
    EXPECT_EQ(Record(), R"({"enemyCounts":[3,1],"activeBigEnemy":true})"); // group 0 is at its amount
}

// Two saved sizes cannot be matched to three groups, so none is used. Each group grows from its
// scene size instead, 1 to 2 and 0 to 1, and the record is rewritten with three entries.
TEST_F(ManagerFixture, ASavedListForAnotherNumberOfGroupsIsIgnoredAndReplaced) {
    Build({{.countNow = 1}, {}, {}});
    manager->LoadData(R"({"enemyCounts":[3,1],"activeBigEnemy":false})");
    world.Step(kStep);
    StepSeconds(world, 0.1f);
    EXPECT_EQ(Up(0).size(), 2u); // from its scene-data size
    EXPECT_EQ(Up(1).size(), 1u);
    EXPECT_EQ(Up(2).size(), 1u);
    EXPECT_EQ(Record(), R"({"enemyCounts":[2,1,1],"activeBigEnemy":false})");
}

// Both entries are refused one by one although the list has the right length. The scene sizes 1
// and 2 then grow by one as in a new game, to 2 and 3.
TEST_F(ManagerFixture, ASavedSizeOfZeroOrLessKeepsTheSceneSize) {
    Build({{.countNow = 1}, {.countNow = 2}});
    manager->LoadData(R"({"enemyCounts":[0,-4],"activeBigEnemy":false})");
    world.Step(kStep);
    StepSeconds(world, 0.1f);
    EXPECT_EQ(Up(0).size(), 2u);
    EXPECT_EQ(Up(1).size(), 3u);
}

TEST_F(ManagerFixture, APoolLargerThanItsSpawnPointsGrowsOnlyToTheSpawnPoints) {
    Build({{.amount = 5, .spawnPoints = 2}});
    world.Step(kStep);
    StepSeconds(world, 0.1f);
    // Five instances would allow more, but two points hold the wave at 2 however often it is
    // cleared. countNow must stop there as well, or the saved size would run ahead of what is
    // placed.
    for (std::size_t expected : {2u, 2u, 2u}) {
        ClearAndTakeChest(0);
        EXPECT_EQ(Up(0).size(), expected);
    }
    EXPECT_EQ(Group(0).countNow, 2);
    EXPECT_EQ(Group(0).chest->coins, 20);
}

// The smaller of the two limits wins: group 0 has 3 instances for 5 points, group 1 has 4
// instances for 2 points. A saved 9 therefore becomes 3 and 2, and since the cut comes before
// placing, nothing is logged.
TEST_F(ManagerFixture, ASavedSizeAboveTheGroupsLimitIsCutToItsCandidatesAndSpawnPoints) {
    Build({{.amount = 3, .spawnPoints = 5}, {.amount = 4, .spawnPoints = 2}});
    manager->LoadData(R"({"enemyCounts":[9,9],"activeBigEnemy":false})");
    world.Step(kStep);
    Engine::ScopedLogCapture log;
    StepSeconds(world, 0.1f);
    EXPECT_EQ(Up(0).size(), 3u);
    EXPECT_EQ(Up(1).size(), 2u);
    EXPECT_EQ(Record(), R"({"enemyCounts":[3,2],"activeBigEnemy":true})");
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(ManagerFixture, AWaveLargerThanItsCandidatesStopsPlacingAndNamesTheManagerAndGroup) {
    // Three instances and the big enemy make a pool of four for four spawn
    // points, but only three may be placed.
    Build({{}, {.amount = 3, .spawnPoints = 4, .countNow = 3, .bigEnemy = true}});
    world.Step(kStep);
    Engine::ScopedLogCapture log;
    StepSeconds(world, 0.1f);
    // The size grows from 3 to 4 because pool and points both number four. The big enemy is not
    // unlocked yet, so the fourth place finds no candidate and stays empty.
    EXPECT_EQ(Group(1).countNow, 4);
    EXPECT_EQ(Up(1).size(), 3u);
    EXPECT_TRUE(
        Logged(log, "EnemyManager \"EnemyManager\": group 1 has no candidate left for enemy 4 of its wave of 4"));
    EXPECT_EQ(Up(0).size(), 1u); // the other groups still spawn
}

// A scene size is not cut as a saved one is: the wave stays at 3, two enemies are placed and the
// third is reported.
TEST_F(ManagerFixture, ASceneSizeAboveTheSpawnPointsNeverReadsPastThem) {
    Build({{.amount = 3, .spawnPoints = 2, .countNow = 3}});
    world.Step(kStep);
    Engine::ScopedLogCapture log;
    StepSeconds(world, 0.1f);
    EXPECT_EQ(Up(0).size(), 2u);
    EXPECT_TRUE(Logged(log, "EnemyManager \"EnemyManager\": group 0 has a wave of 3 but only 2 spawn points"));
}

TEST_F(ManagerFixture, SpawningClearsNotAvailableAndSwitchingTheManagerOffWritesTheSizesBack) {
    Build({{}, {}});
    world.Step(kStep);
    // Set between the filling of the pools and the first wave, so only the spawning can have
    // cleared it.
    for (auto& member : Group(0).pool) Health(member).NotAvailable = true;
    StepSeconds(world, 0.1f);
    EXPECT_FALSE(Up(0)[0]->NotAvailable);
    EXPECT_EQ(Record(), R"({"enemyCounts":[1,1],"activeBigEnemy":false})");
    // Changed behind the manager's back, so the 3 can reach the record only if switching off
    // writes the sizes again.
    Group(0).countNow = 3; // as the sizes stand when the level closes
    manager->GetGameObject().SetActive(false);
    EXPECT_EQ(Record(), R"({"enemyCounts":[3,1],"activeBigEnemy":false})");
}

// Both chests vanish in the same frame, yet the groups do not respawn together: group 0 returns
// after 5 to 6.05 seconds and group 1 another 5 seconds later.
TEST_F(ManagerFixture, ChestsGoneAtOnceRespawnFiveSecondsApartInGroupOrder) {
    Build({{}, {}});
    world.Step(kStep);
    StepSeconds(world, 0.1f);
    for (std::size_t g : {0u, 1u}) Group(g).chest->GetGameObject().SetActive(false);
    double gone = world.GetTime().Now();
    while (!Group(0).chest->GetGameObject().ActiveSelf()) world.Step(kStep);
    double first = world.GetTime().Now() - gone;
    while (!Group(1).chest->GetGameObject().ActiveSelf()) world.Step(kStep);
    double second = world.GetTime().Now() - gone;
    EXPECT_GE(first, 5);
    EXPECT_LE(first, 6.05);
    EXPECT_NEAR(second - first, 5, 0.03);
}
