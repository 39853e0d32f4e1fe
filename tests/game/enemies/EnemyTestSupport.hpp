#pragma once
// Small pieces the enemy, cloud and chest tests share: a registry with the
// game's types, a world that steps one physics step per frame, a cloud
// manager with small pools, and enemies built the way the level builds them.
#include "game/RegisterGameTypes.hpp"
#include "game/combat/EnemyHealth.hpp"
#include "game/enemies/CloudManager.hpp"
#include "tests/engine/animation/ControllerShelf.hpp"
#include "tests/support/GameTypes.hpp"
#include "tests/support/ReflectedField.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/World.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Text.hpp"

#include <string>
#include <string_view>

namespace EnemyTest {

inline const Engine::TypeRegistry& Registry() { return TestSupport::GameTypes(); }

template <class V, class Owner> void SetField(Owner& owner, std::string_view name, V value) {
    TestSupport::SetField(Registry(), owner, name, std::move(value));
}
template <class V, class Owner> V& Field(Owner& owner, std::string_view name) {
    return TestSupport::FieldOf<V>(Registry(), owner, name);
}

constexpr float kStep = Engine::Time::kDefaultFixedDeltaTime;

inline void StepFrames(Engine::World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kStep);
}
inline void StepSeconds(Engine::World& world, float seconds) {
    StepFrames(world, static_cast<int>(seconds / kStep + 0.5f));
}

// The enemies' triggers; no transitions, so a trigger stays set until reset.
inline const char* const kEnemyController = R"({
  "parameters": [{"name": "hit", "type": "trigger"}, {"name": "die", "type": "trigger"}],
  "states": [{"name": "Idle"}]
})";

// A world whose scene loader can clone (pools), with one scene.
struct EnemyWorld {
    Engine::World world;
    AnimationTest::ControllerShelf controllers;

    EnemyWorld() {
        world.System<Engine::SceneLoader>().Configure(Registry(), {});
        world.CreateScene("Level");
    }

    // A cloud manager with `amount` clouds of each size that play for `seconds`.
    CloudManager& MakeClouds(int amount, float seconds = 1) {
        Engine::World::ConstructionScope scope(world);
        Engine::GameObject& templates = world.CreateGameObject("Templates");
        templates.SetActive(false);
        auto makeCloud = [&](const char* name) -> Engine::ParticleEffect& {
            auto& cloud = world.CreateGameObject(name, templates.GetTransform()).AddComponent<Engine::ParticleEffect>();
            cloud.SetDuration(seconds);
            cloud.SetStartLifetime(0);
            cloud.SetStopAction(Engine::ParticleStopAction::Disable);
            return cloud;
        };
        Engine::ParticleEffect& big = makeCloud("Big");
        Engine::ParticleEffect& small = makeCloud("Small");
        auto& manager = world.CreateGameObject("Clouds").AddComponent<CloudManager>();
        SetField(manager, "particle", Engine::Ref<Engine::ParticleEffect>(big));
        SetField(manager, "particleSmall", Engine::Ref<Engine::ParticleEffect>(small));
        SetField(manager, "amount", std::int32_t{amount});
        return manager;
    }

    // An enemy with a collider, an animator with "hit" and "die", a label.
    Enemy::EnemyHealth& MakeEnemy(int hitPoints, Engine::Transform* parent = nullptr, const char* name = "Enemy") {
        Engine::World::ConstructionScope scope(world); // wakes with its fields set, as from scene data
        Engine::GameObject& object = parent ? world.CreateGameObject(name, *parent) : world.CreateGameObject(name);
        object.SetTag("Enemy");
        object.AddComponent<Engine::CapsuleCollider>();
        auto& animator = object.AddComponent<Engine::Animator>(controllers.Read(kEnemyController));
        auto& label = world.CreateGameObject("Label", object.GetTransform()).AddComponent<Engine::Text>();
        auto& health = object.AddComponent<Enemy::EnemyHealth>();
        SetField(health, "heathPoints", std::int32_t{hitPoints});
        SetField(health, "animator", Engine::Ref<Engine::Animator>(animator));
        SetField(health, "textHit", Engine::Ref<Engine::Text>(label));
        return health;
    }
};

inline Engine::Animator& AnimatorOf(Enemy::EnemyHealth& enemy) {
    return *enemy.GetGameObject().GetComponent<Engine::Animator>();
}
inline Engine::Text& LabelOf(Enemy::EnemyHealth& enemy) {
    return *enemy.GetGameObject().GetTransform().Find("Label")->GetGameObject().GetComponent<Engine::Text>();
}
inline Engine::Collider& ColliderOf(Enemy::EnemyHealth& enemy) {
    return *enemy.GetGameObject().GetComponent<Engine::Collider>();
}
// How many clouds of one pool (the manager's children named so) play now.
inline int PlayingClouds(CloudManager& manager, std::string_view name) {
    int playing = 0;
    for (auto& child : manager.GetGameObject().Children())
        if (child->GetName() == name && child->ActiveSelf()) ++playing;
    return playing;
}

} // namespace EnemyTest
