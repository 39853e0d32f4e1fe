// The wiring of the shipped level, checked over its scene data as loaded:
// what a designer can forget when adding an area or a group, and what no
// single component's test sees. Every enemy manager is a source of targets
// for the hero (and for the mercenaries); every kind that hurts an enemy or a
// boss section has a generator handing it out; every saveable has an identity
// of its own; a guard's place is walkable once it has fallen; and an area's
// walking enemies cannot walk out of it, even with every gate open and every
// barrier gone.
#include "game/combat/BossHealth.hpp"
#include "game/combat/PlayerDamage.hpp"
#include "game/enemies/EnemyMove.hpp"
#include "game/items/Generator.hpp"
#include "game/level/GameManager.hpp"
#include "game/mercenaries/MercenaryScript.hpp"
#include "game/persistence/ISaveable.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavMeshObstacle.hpp"
#include "engine/navigation/NavigationSystem.hpp"
#include "tests/scenarios/LevelRun.hpp"
#include "tests/support/GameTypes.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace ScenarioTest {
namespace {

using Game::SaveLoadSystem::ISaveable;
using Managers = std::vector<Engine::Ref<Enemy::EnemyManager>>;
using TestSupport::GameField;

struct Level {
    TestSupport::TempFolder folder;
    LevelRun run{folder};
    Level() {
        if (auto error = run.session.Start()) throw std::runtime_error("the level does not start: " + error->message);
        run.Seconds(0.5f); // pools filled, first waves up
    }
    Engine::World& World() { return run.session.GetWorld(); }
    const Engine::Scene& Scene() { return *World().ActiveScene(); }
    template <class T> std::vector<T*> All() { return World().FindComponents<T>(Scene()); }
};

std::string PathOf(const Engine::Component* component) {
    return component ? component->GetGameObject().Path() : std::string("(none)");
}

TEST(LevelWiring, EveryEnemyManagerIsASourceOfTargetsForTheHeroAndTheMercenaries) {
    Level level;
    auto* hero = level.run.At("Hero").GetComponent<PlayerDamage>();
    ASSERT_NE(hero, nullptr);
    std::set<const Enemy::EnemyManager*> heroSources, mercenarySources;
    for (const auto& manager : GameField<Managers>(*hero, "enemyManagers")) heroSources.insert(manager.Get());
    auto* mercenary = level.run.At("MercenaryTemplate").GetComponent<Mercenary::MercenaryScript>();
    ASSERT_NE(mercenary, nullptr);
    mercenarySources.insert(GameField<Engine::Ref<Enemy::EnemyManager>>(*mercenary, "enemyManager").Get());
    for (const auto& manager : GameField<Managers>(*mercenary, "otherEnemyManagers"))
        mercenarySources.insert(manager.Get());
    const auto managers = level.All<Enemy::EnemyManager>();
    ASSERT_GE(managers.size(), 3u) << "the forest, the ravine and the highlands";
    for (const Enemy::EnemyManager* manager : managers) {
        EXPECT_TRUE(heroSources.contains(manager)) << PathOf(manager) << " is no target source of the hero";
        EXPECT_TRUE(mercenarySources.contains(manager)) << PathOf(manager) << " is no target source of the mercenaries";
    }
}

TEST(LevelWiring, EveryKindThatHurtsAnEnemyOrABossHasAGeneratorHandingItOut) {
    Level level;
    std::set<Items::TypeItems> handedOut;
    for (const Items::Generator* generator : level.All<Items::Generator>()) handedOut.insert(generator->typeItems);
    std::map<Items::TypeItems, std::string> needed; // a kind and who needs it
    for (Enemy::EnemyManager* manager : level.All<Enemy::EnemyManager>())
        for (const Enemy::EnemyData& group : manager->enemies) {
            auto members = group.pool;
            if (group.BigEnemy) members.push_back(group.BigEnemy);
            for (const auto& member : members) {
                auto* health = member ? member->GetComponent<Enemy::EnemyHealth>() : nullptr;
                if (!health) continue;
                needed.emplace(health->typeItems, member->Path());
                auto& drawnFrom = GameField<std::vector<Enemy::DamageAndSprite>>(*health, "damageType");
                if (GameField<bool>(*health, "randomDamage"))
                    for (const auto& drawn : drawnFrom) needed.emplace(drawn.type, member->Path());
            }
        }
    for (const BossHealth* boss : level.All<BossHealth>())
        for (const HealthBoss& section : boss->healths) needed.emplace(section.typeItems, PathOf(boss));
    ASSERT_FALSE(needed.empty());
    for (const auto& [kind, who] : needed)
        EXPECT_TRUE(handedOut.contains(kind))
            << who << " is hurt by " << static_cast<int>(kind) << ", which no generator hands out";
}

TEST(LevelWiring, EverySaveableHasAnIdentityOfItsOwn) {
    Level level;
    std::map<std::string, std::string> owners; // identity and whose
    for (ISaveable* saveable : level.All<ISaveable>()) {
        const auto* component = dynamic_cast<const Engine::Component*>(saveable);
        const std::string who = PathOf(component) + " (" + saveable->name() + ")";
        const Engine::Guid id = saveable->GUID();
        EXPECT_FALSE(id.IsEmpty()) << who << " has no identity: its state is never saved";
        const auto [it, fresh] = owners.emplace(id.ToString(), who);
        EXPECT_TRUE(fresh || id.IsEmpty()) << who << " shares its identity with " << it->second;
    }
    EXPECT_GE(owners.size(), 5u);
}

TEST(LevelWiring, AGuardThatFallsLeavesItsPlaceToThePaths) {
    // The walkable surface is baked once from the solid colliders; one that goes
    // away with its fallen guard needs an obstacle, or walks round a guard that
    // is no longer there (and a hero that steps through its place is off the map).
    Level level;
    const auto bosses = level.All<BossHealth>();
    ASSERT_FALSE(bosses.empty());
    for (const BossHealth* boss : bosses) {
        const Engine::GameObject& object = boss->GetGameObject();
        const auto* collider = object.GetComponent<Engine::Collider>();
        if (!collider || collider->isTrigger) continue;
        EXPECT_NE(object.GetComponent<Engine::NavMeshObstacle>(), nullptr)
            << object.Path() << " blocks the paths with its collider, also once it has fallen";
    }
}

TEST(LevelWiring, AnAreasWalkingEnemiesCannotWalkOutOfIt) {
    Level level;
    // Every way open: the gates, the fallen trees.
    for (Engine::NavMeshObstacle* obstacle : level.All<Engine::NavMeshObstacle>()) obstacle->SetEnabled(false);
    auto& navigation = level.World().System<Engine::NavigationSystem>();
    // Places outside every area: the drop zone, the generators, the hero's starts.
    std::vector<std::pair<std::string, Engine::Vec3>> outside = {
        {"the drop zone", level.run.At("DropZone").GetTransform().Position()}};
    for (const Items::Generator* generator : level.All<Items::Generator>())
        outside.emplace_back(PathOf(generator), generator->GetTransform().Position());
    auto* starts = level.run.At("LevelManager").GetComponent<GameManager>();
    for (const auto& start : GameField<std::vector<Engine::Ref<Engine::GameObject>>>(*starts, "spawnPoints"))
        outside.emplace_back(start->Path(), start->GetTransform().Position());
    // Each group's spawn points, to check the others against.
    std::vector<std::pair<std::string, std::vector<Engine::Vec3>>> groups;
    for (const Enemy::EnemyManager* manager : level.All<Enemy::EnemyManager>())
        for (std::size_t g = 0; g < manager->enemies.size(); ++g) {
            std::vector<Engine::Vec3> points;
            for (const auto& point : manager->enemies[g].spawnPoins) points.push_back(point->GetTransform().Position());
            groups.emplace_back(PathOf(manager) + " group " + std::to_string(g), points);
        }
    int walkers = 0, group = 0;
    for (const Enemy::EnemyManager* manager : level.All<Enemy::EnemyManager>())
        for (const Enemy::EnemyData& data : manager->enemies) {
            const auto& [name, points] = groups[static_cast<std::size_t>(group++)];
            std::set<Engine::NavAreaMask> masks; // each checked once per group
            for (const auto& member : data.pool) {
                const auto* agent = member->GetComponent<Engine::NavMeshAgent>();
                if (!agent || !member->GetComponent<Enemy::EnemyMove>()) continue; // stands where it spawns
                const Engine::NavAreaMask mask = agent->Mask();
                if (!masks.insert(mask).second) continue;
                ++walkers;
                for (const Engine::Vec3& from : points) {
                    SCOPED_TRACE(member->Path() + " from a spawn point of " + name);
                    EXPECT_EQ(navigation.PathStatus(from, points.front(), mask),
                              Engine::NavMeshPathStatus::PathComplete)
                        << "it cannot walk its own area";
                    for (const auto& [what, at] : outside)
                        EXPECT_NE(navigation.PathStatus(from, at, mask), Engine::NavMeshPathStatus::PathComplete)
                            << "it can walk to " << what;
                    for (const auto& [other, otherPoints] : groups) {
                        if (other == name) continue;
                        EXPECT_NE(navigation.PathStatus(from, otherPoints.front(), mask),
                                  Engine::NavMeshPathStatus::PathComplete)
                            << "it can walk to " << other;
                    }
                }
            }
        }
    EXPECT_GE(walkers, 3) << "the second clearing's, the ravine's and the highlands' groups walk";
}

} // namespace
} // namespace ScenarioTest
