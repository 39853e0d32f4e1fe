#pragma once
// Owns enemy groups of the forest. Before the first frame it makes every
// group's pool from its templates; 0.1 s later each group spawns its first
// wave, of the size saved by the last run. It watches the groups: a group
// with nobody alive gets its chest opened; once the chest has been carried
// home (and switched itself off), 5 s later the group comes back one enemy
// larger, up to its limit, the chest's reward set for that wave and the chest
// put back. Reaching a group's `amount` unlocks the big enemies, which then
// join each wave of that size. Saved: each group's wave size and the unlock.
#include "game/persistence/Saveable.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

class DowerChest;

namespace Enemy {

class EnemyHealth;

// One group: its templates, its pool, where it spawns, its wave and its chest.
struct EnemyData {
    std::vector<Engine::Ref<Engine::GameObject>> prefabs;    // templates, each with an EnemyHealth
    Engine::Ref<Engine::GameObject> BigEnemy;                // placed in the scene, switched off; may be empty
    std::vector<Engine::Ref<Engine::GameObject>> pool;       // filled before the first frame
    std::vector<Engine::Ref<Engine::GameObject>> spawnPoins; // the i-th enemy of a wave goes to the i-th
    std::int32_t amount = 0;   // instances per template; the wave size that unlocks the big enemies
    std::int32_t countNow = 0; // the current wave size
    std::int32_t level = 0;    // scales the chest's reward
    Engine::Ref<DowerChest> chest;

    static void Describe(Engine::TypeBuilder<EnemyData>& type);
};

struct EnemyManagerData {
    std::vector<std::int32_t> enemyCounts; // each group's wave size, in group order
    bool activeBigEnemy = false;           // the big enemies are unlocked

    static void Describe(Engine::TypeBuilder<EnemyManagerData>& type);
};

class EnemyManager : public Engine::Behaviour, public Game::SaveLoadSystem::Saveable<EnemyManager, EnemyManagerData> {
public:
    std::vector<EnemyData> enemies; // the groups; a group's place here is its place in enemyCounts

    void Start() override;
    void OnDisable() override;

    static void Describe(Engine::TypeBuilder<EnemyManager>& type);

private:
    std::vector<std::int32_t>& enemyCounts();
    void enemyCounts(std::vector<std::int32_t> value);
    bool spawnBigEnemy();
    void spawnBigEnemy(bool value);

    void FillgPool();
    static void WakeSwitchedOff(Engine::GameObject& enemy, EnemyHealth* health);
    void AllSpawn(EnemyData& enemyData, int count);
    Engine::Ref<Engine::GameObject> RandomEnemyChange();
    // The largest wave the group can field: its candidates and its spawn points.
    static std::int32_t WaveLimit(const EnemyData& group);
    // Names the manager and the group in error lines.
    std::string GroupName(int group) const;
    Engine::Routine LastUpgrate();
    Engine::Routine CheckEnemy();
    Engine::Routine CheckChest();

    float yPositionSpawn = 0;                                    // not read
    float timerSpawn = 3;                                        // not read: a new wave always waits 5 s
    std::vector<std::int32_t> count;                             // each group's wave size, filled at the first waves
    std::vector<Engine::Ref<Engine::GameObject>> enemyChangeNow; // candidates of the wave being spawned
    bool countIsRecord_ = false; // `count` became the record's list: they change together
};

} // namespace Enemy
