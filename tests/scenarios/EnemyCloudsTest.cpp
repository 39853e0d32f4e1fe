// The clouds enemies show up in, on the shipped level: filling the pools at
// start plays none (the templates start switched off), and every enemy of a
// wave gets a cloud of its own at its spawn point, also when a restart brings
// back every group at its largest wave at once.
#include "engine/effects/ParticleEffect.hpp"
#include "tests/scenarios/LevelRun.hpp"

#include <algorithm>
#include <vector>

namespace ScenarioTest {
namespace {

struct CloudRun : LevelRun {
    using LevelRun::LevelRun;
    // The clouds playing now, where they are.
    std::vector<Engine::Vec3> Playing() {
        std::vector<Engine::Vec3> at;
        const Engine::Transform& clouds = At("CloudManager").GetTransform();
        for (Engine::ParticleEffect* cloud :
             session.GetWorld().FindComponents<Engine::ParticleEffect>(*session.GetWorld().ActiveScene()))
            if (cloud->GetGameObject().ActiveInHierarchy() && cloud->GetTransform().IsChildOf(clouds))
                at.push_back(cloud->GetTransform().Position());
        return at;
    }
    // Every enemy up in the level, by where it stands.
    std::vector<Engine::Vec3> EnemiesUp() {
        std::vector<Engine::Vec3> at;
        for (Enemy::EnemyManager* manager :
             session.GetWorld().FindComponents<Enemy::EnemyManager>(*session.GetWorld().ActiveScene()))
            for (const Enemy::EnemyData& group : manager->enemies)
                for (const auto& member : group.pool)
                    if (member->ActiveInHierarchy() && member->GetComponent<Enemy::EnemyHealth>()->alive)
                        at.push_back(member->GetTransform().Position());
        return at;
    }
    // Each enemy up has a cloud playing where it stands, and there are no others.
    void ExpectACloudPerEnemy(std::size_t enemies) {
        std::vector<Engine::Vec3> clouds = Playing();
        const std::vector<Engine::Vec3> up = EnemiesUp();
        EXPECT_EQ(up.size(), enemies);
        EXPECT_EQ(clouds.size(), up.size()) << "one cloud per enemy that showed up";
        for (const Engine::Vec3& enemy : up) {
            auto cloud =
                std::find_if(clouds.begin(), clouds.end(), [&](Engine::Vec3 c) { return Flat(c, enemy) < 0.3f; });
            ASSERT_NE(cloud, clouds.end())
                << "no cloud where the enemy at " << enemy.x << ", " << enemy.z << " showed up";
            clouds.erase(cloud);
        }
    }
};

TEST(EnemyClouds, ANewGamePlaysNoCloudAtStartAndOneWhereEachEnemyOfTheFirstWavesShowsUp) {
    TestSupport::TempFolder folder;
    CloudRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(0.05f); // the pools are full, the waves not yet up
    EXPECT_TRUE(run.Playing().empty()) << "filling the pools plays clouds";
    run.Seconds(0.1f);
    // One enemy in each of the four groups: the forest's two, the ravine's, the highlands'.
    run.ExpectACloudPerEnemy(4);
}

TEST(EnemyClouds, EveryGroupRestoredAtItsLargestWaveHasACloudForEachOfItsEnemies) {
    TestSupport::TempFolder folder;
    CloudRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    // As a player's save brings them back: every group at its limit, the big enemies unlocked.
    run.At("ForestEnemies")
        .GetComponent<Enemy::EnemyManager>()
        ->LoadData(R"({"enemyCounts":[3,4],"activeBigEnemy":true})");
    for (const char* manager : {"RavineEnemies", "HighlandEnemies"})
        run.At(manager).GetComponent<Enemy::EnemyManager>()->LoadData(R"({"enemyCounts":[4],"activeBigEnemy":false})");
    run.Seconds(0.15f);
    // The forest's first group with its big enemy, and every other group full, all at once.
    run.ExpectACloudPerEnemy(4 + 4 + 4 + 4);
}

} // namespace
} // namespace ScenarioTest
