/*
 * Builds a complete game world in a temporary data folder, so that mercenary tests run the real
 * loader, scene and frame loop instead of hand-made objects. The JSON texts below supply the stats
 * table, the animator controller and the scene; the constructor writes or parses them, and a test
 * then hires the mercenary, steps frames and reads the state back. Objects are found by their path
 * in the scene text, so a rename there has to be repeated in the accessors and in the paths other
 * fields use. Time moves only when a test steps it, 0.02 s per frame.
 */
#pragma once
// A small forest for the mercenary tests, loaded from data with the game's
// item templates and weapon table: a walkable ground, an arrow and a sword
// station each with a mercenary point, the item pools, a drop zone tagged
// "Base", two enemy groups (two arrow enemies, then one caged in by walls and
// one hurt by swords) with a chest each, and one mercenary that starts off
// (as if not hired yet). The enemy manager is switched off: it only lends its
// groups, so that the tests place and kill enemies themselves.
#include "game/combat/EnemyHealth.hpp"
#include "game/enemies/EnemyManager.hpp"
#include "game/mercenaries/MercenaryScript.hpp"
#include "game/mercenaries/MercenaryStatsTable.hpp"
#include "game/treasure/DowerChest.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/World.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "tests/engine/scene/DataFolder.hpp"
#include "tests/game/mercenaries/MercenaryTestSupport.hpp"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace MercenaryTest {

// The default speed 3 and the level's speed 5 both differ from the 3.5 that the scene gives the
// agent, so a test can tell which source a speed came from. The same goes for maxDistance, 1 by
// default and 2 at the level.
inline constexpr const char* kStatsTable = R"({
  "type": "MercenaryStatsTable", "name": "MercenaryStatsTable",
  "fields": {"DefaultStat": {"maxDistance": 1, "speed": 3, "animationSpeed": 1.25},
             "Stats": [{"maxDistance": 2, "speed": 5, "animationSpeed": 1.5}]}
})";

// The multiplier starts at 1, which is neither of the animationSpeed values in the stats table
// (1.25 and 1.5), so a value written from the table stands out.
inline constexpr const char* kAnimator = R"({
  "parameters": [{"name": "run", "type": "bool", "default": false},
                 {"name": "runMultiplier", "type": "float", "default": 1}],
  "states": [{"name": "Idle"}]
})";

inline constexpr const char* kForest = R"({
  "name": "Forest",
  "objects": [
    {"name": "Ground", "components": [{"type": "NavMeshSurface", "fields": {"size": [60, 60], "cellSize": 0.25}}]},
    {"name": "Cage", "transform": {"position": [15, 0, 15]}, "children": [
      {"name": "N", "transform": {"position": [0, 0, 2]}, "components": [{"type": "BoxCollider", "fields": {"size": [4.4, 2, 0.4], "center": [0, 1, 0]}}]},
      {"name": "S", "transform": {"position": [0, 0, -2]}, "components": [{"type": "BoxCollider", "fields": {"size": [4.4, 2, 0.4], "center": [0, 1, 0]}}]},
      {"name": "E", "transform": {"position": [2, 0, 0]}, "components": [{"type": "BoxCollider", "fields": {"size": [0.4, 2, 4.4], "center": [0, 1, 0]}}]},
      {"name": "W", "transform": {"position": [-2, 0, 0]}, "components": [{"type": "BoxCollider", "fields": {"size": [0.4, 2, 4.4], "center": [0, 1, 0]}}]}
    ]},
    {"name": "Base", "tag": "Base", "transform": {"position": [0, 0, -8]},
     "components": [{"type": "BoxCollider", "fields": {"size": [4, 2, 4], "center": [0, 1, 0], "isTrigger": true}}]},
    {"name": "Pools", "components": [{"type": "PoolItems", "fields": {"itemsPools": [
      {"prefabItem": {"template": "Items/Arrow"}, "countItems": 3, "type": "Arrow"},
      {"prefabItem": {"template": "Items/Sword"}, "countItems": 3, "type": "Sword"}]}}]},
    {"name": "ArrowStation", "transform": {"position": [-8, 0, 8]},
     "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2], "center": [0, 1, 0], "isTrigger": true}},
                    {"type": "Generator", "fields": {"timer": 1, "pool": "Pools", "typeItem": "Arrow", "weapon": "WeaponData"}}],
     "children": [{"name": "Point"}]},
    {"name": "SwordStation", "transform": {"position": [8, 0, 8]},
     "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2], "center": [0, 1, 0], "isTrigger": true}},
                    {"type": "Generator", "fields": {"timer": 1, "pool": "Pools", "typeItem": "Sword", "weapon": "WeaponData"}}],
     "children": [{"name": "Point"}]},
    {"name": "Enemies", "children": [
      {"name": "Far", "tag": "Enemy", "transform": {"position": [0, 0, 15]},
       "components": [{"type": "CapsuleCollider", "fields": {"isTrigger": true}},
                      {"type": "EnemyHealth", "fields": {"heathPoints": 3, "typeItems": "Arrow"}}],
       "children": [{"name": "Aim", "transform": {"position": [0, 1, 0]}}]},
      {"name": "Near", "tag": "Enemy", "transform": {"position": [0, 0, 5]},
       "components": [{"type": "CapsuleCollider", "fields": {"isTrigger": true}},
                      {"type": "EnemyHealth", "fields": {"heathPoints": 3, "typeItems": "Arrow", "AimPoint": "Enemies/Near/Aim"}}],
       "children": [{"name": "Aim", "transform": {"position": [0, 1, 0]}}]},
      {"name": "Caged", "tag": "Enemy", "transform": {"position": [15, 0, 15]},
       "components": [{"type": "CapsuleCollider", "fields": {"isTrigger": true}},
                      {"type": "EnemyHealth", "fields": {"heathPoints": 3, "typeItems": "Arrow"}}]},
      {"name": "Swordy", "tag": "Enemy", "transform": {"position": [8, 0, 16]},
       "components": [{"type": "CapsuleCollider", "fields": {"isTrigger": true}},
                      {"type": "EnemyHealth", "fields": {"heathPoints": 4, "typeItems": "Sword"}}]}
    ],
     "components": [{"type": "EnemyManager", "enabled": false, "fields": {"enemies": [
       {"pool": ["Enemies/Far", "Enemies/Near"], "chest": "Chest0"},
       {"pool": ["Enemies/Caged", "Enemies/Swordy"], "chest": "Chest1"}]}}]},
    {"name": "Chest0", "transform": {"position": [-6, 0, 14]},
     "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1], "center": [0, 0.5, 0], "isTrigger": true}},
                    {"type": "DowerChest", "fields": {"CollisionBox": "Chest0"}}]},
    {"name": "Chest1", "transform": {"position": [6, 0, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1], "center": [0, 0.5, 0], "isTrigger": true}},
                    {"type": "DowerChest", "fields": {"CollisionBox": "Chest1"}}]},
    {"name": "Merc", "tag": "Mercenary", "active": false, "transform": {"position": [0, 0, -4]},
     "components": [
       {"type": "CapsuleCollider", "fields": {"isTrigger": true, "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}},
       {"type": "Rigidbody"},
       {"type": "NavMeshAgent", "fields": {"speed": 3.5, "radius": 0.4, "acceleration": 30, "angularSpeed": 720}},
       {"type": "Animator", "fields": {"controller": "Mercenary"}},
       {"type": "MercenaryScript", "fields": {
         "Config": "MercenaryStatsTable", "enemyManager": "Enemies", "maxDistance": 1,
         "generators": ["ArrowStation/Point", "SwordStation/Point"], "pool": "Pools",
         "waitingPoint": "Base", "animator": "Merc", "pointThrow": "Merc/Hand"}}],
     "children": [{"name": "Hand", "transform": {"position": [0.4, 1, 0.3]}}]}
  ]
})";

struct MercenaryWorld {
    // Declared before the world, so it is created first and destroyed last: the files outlive the
    // world that was loaded from them.
    SceneTest::DataFolder folder;
    Engine::World world;
    // Owned by the world; valid only while that scene stays loaded.
    Engine::Scene* forest = nullptr;

    MercenaryWorld() {
        namespace fs = std::filesystem;
        const fs::path shipped = GAME_DATA_DIR;
        for (const char* part : {"templates/Items", "assets/Items"}) {
            // The target folders have to exist first, because fs::copy does not create missing
            // parent directories. As they do exist, it copies the contents of the shipped folder
            // into them.
            fs::create_directories(folder.Path() / part);
            fs::copy(shipped / part, folder.Path() / part, fs::copy_options::recursive);
        }
        // Both files have to be in the folder before LoadGameData reads it, and the game data has
        // to be loaded before the scene, whose fields refer to it by name.
        folder.Write("assets/MercenaryStatsTable.json", kStatsTable);
        folder.Write("animators/Mercenary.json", kAnimator);
        auto& loader = world.System<Engine::SceneLoader>();
        loader.Configure(Registry(), folder.Path());
        auto data = loader.LoadGameData();
        // A constructor has no result to return, so a load failure becomes an exception carrying
        // the loader's own message.
        if (!data) throw std::runtime_error(data.Error());
        auto scene = loader.LoadSceneText(kForest, "scenes/Forest.json");
        if (!scene) throw std::runtime_error(scene.Error());
        forest = *scene;
        world.SetActiveScene(*forest);
        // Tests start after one frame has already run, with the mercenary still switched off.
        Frames(1);
    }

    // Takes a path from the scene root, such as "Enemies/Near". It has to find inactive objects
    // too, since Hire looks up the mercenary while it is off. A mistyped path throws with its
    // name; the component accessors below also rely on the scene text giving the object that
    // component.
    Engine::GameObject& Object(std::string_view path) {
        Engine::GameObject* object = forest->Find(path);
        if (!object) throw std::invalid_argument("no object " + std::string(path));
        return *object;
    }
    Mercenary::MercenaryScript& Merc() { return *Object("Merc").GetComponent<Mercenary::MercenaryScript>(); }
    Engine::NavMeshAgent& Agent() { return *Object("Merc").GetComponent<Engine::NavMeshAgent>(); }
    // The method shares its name with the namespace, which is legal because lookup before ::
    // ignores functions.
    Enemy::EnemyHealth& Enemy(std::string_view name) {
        return *Object("Enemies/" + std::string(name)).GetComponent<Enemy::EnemyHealth>();
    }
    DowerChest& Chest(int group) { return *Object("Chest" + std::to_string(group)).GetComponent<DowerChest>(); }
    Mercenary::MercenaryStatsTable& Table() {
        return *world.System<Engine::AssetStore>().Find<Mercenary::MercenaryStatsTable>("MercenaryStatsTable");
    }
    template <class V> V& MercField(std::string_view name) { return Field<V>(Merc(), name); }

    // Places the mercenary and hires it (switches it on), optionally standing
    // still: its agent off, so that distances stay exactly as placed.
    void Hire(Engine::Vec3 at, bool standStill = false) {
        // The position and the agent's state are set while the object is still off, so it never
        // runs a frame at its old place or with an agent that should stand still. A later call
        // without standStill does not switch the agent back on.
        Object("Merc").GetTransform().SetPosition(at);
        if (standStill) Agent().SetEnabled(false);
        Object("Merc").SetActive(true);
    }
    // Switches the object off directly and deals no damage, so the health points stay as they
    // were.
    void Kill(std::string_view name) { Object("Enemies/" + std::string(name)).SetActive(false); }
    // Far and Near are the pool of the first enemy group, the one paired with Chest(0).
    void KillGroupZero() {
        Kill("Far");
        Kill("Near");
    }
    void KillAll() {
        KillGroupZero();
        Kill("Caged");
        Kill("Swordy");
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(0.02f);
    }
    // Adding 0.5 before the cut rounds to the nearest frame, so a quotient just under a whole
    // number loses none: 0.5 s gives 25 frames, and 0.005 s gives none.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / 0.02f + 0.5f)); }
    // Steps until `done` holds or `limit` seconds have passed; whether it held.
    template <class Done> bool Until(Done done, float limit) {
        // The condition is tested before each step, so one that already holds costs no frame. With
        // a limit of 0.05, t takes 0, 0.02 and 0.04, which makes three steps.
        for (float t = 0; t < limit; t += 0.02f) {
            if (done()) return true;
            world.Step(0.02f);
        }
        // Catches a condition that came true in the last step; with a limit of 0 it is the only
        // test made.
        return done();
    }
    // Reads the target the script holds, not the agent's destination, so it can also be asked when
    // the agent is off.
    Engine::GameObject* WalkingTo() { return Merc().TargetNow.Get(); }
};

} // namespace MercenaryTest
