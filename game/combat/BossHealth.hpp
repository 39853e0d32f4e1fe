#pragma once
// A boss: one object whose health is split into sections, each hurt only by
// hits of its own item kind. It dies when no section is above 0, plays its
// death, goes out with a big cloud 2 s later and stays dead in later runs:
// its record keeps `alive`. Section hit points are not saved, so a boss that
// survives a run starts the next one with full sections.
#include "game/items/TypeItems.hpp"
#include "game/items/WeaponData.hpp"
#include "game/persistence/Saveable.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/Event.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <cstdint>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

// One section of a boss's health.
struct HealthBoss {
    Engine::Event<> DieEvent;                             // every hit that leaves the section at 0 or below
    Engine::Event<> HitEvent;                             // every hit that leaves it above 0
    Items::TypeItems typeItems = Items::TypeItems::Arrow; // the kind whose hits lower it
    Engine::Ref<Engine::Image> iconsDamage;               // the kind's picture
    Engine::Ref<Engine::Text> textAmount;                 // the hit points
    std::int32_t hitPoints = 0;                           // the scene-data value is the starting health

    static void Describe(Engine::TypeBuilder<HealthBoss>& type);
};

struct BossHealthData {
    bool alive = true;
    static void Describe(Engine::TypeBuilder<BossHealthData>& type);
};

class BossHealth : public Engine::Behaviour, public Game::SaveLoadSystem::Saveable<BossHealth, BossHealthData> {
public:
    static constexpr float kDisableDelay = 2; // seconds from the death to the cloud

    Engine::Ref<Engine::GameObject> AimPoint; // where projectiles fly; none: the boss itself
    std::vector<HealthBoss> healths;          // the sections, in order
    // Raised at the end of every TakeDamage, for feedback such as a flash;
    // listeners are added in code, it is not scene data.
    Engine::Event<> HitTaken;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // Lowers the first section of the kind, then checks for the death.
    void TakeDamage(int damage, Items::TypeItems typeItems);

    // The saved flag; reading and writing register the boss for saving.
    bool alive();
    void alive(bool value);

    static void Describe(Engine::TypeBuilder<BossHealth>& type);

private:
    void DeathCheck();
    Engine::Routine TimerDisable();

    Engine::Ref<Engine::Animator> animator;  // triggers "hit" and "die"
    Engine::Ref<Items::WeaponData> weapon;   // where the section icons come from
    Engine::Ref<Engine::Collider> _collider; // found at creation; off at death
};
