#pragma once
// A forest enemy's life: its hit points and the one item kind that hurts it,
// shown above it; hits and death on its animator; a cloud at respawn and at
// the end of its death, after which it switches itself off and waits in its
// pool. Every enabling is a respawn at full health. It also carries the flags
// through which attackers coordinate: `alive`, `chooseTarget` (claimed by a
// mercenary; any hit, a respawn or 30 s release it) and `NotAvailable` (no
// full path for mercenaries; cleared by the enemy manager and forest exits).
#include "game/items/TypeItems.hpp"
#include "game/items/WeaponData.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/Event.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Enemy {

// One kind a randomly hurt enemy may draw, with the icon shown for it.
struct DamageAndSprite {
    Items::TypeItems type = Items::TypeItems::Arrow;
    std::string sprite;

    static void Describe(Engine::TypeBuilder<DamageAndSprite>& type);
};

class EnemyHealth : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> AimPoint;             // where projectiles fly; the enemy itself when empty
    Items::TypeItems typeItems = Items::TypeItems::Arrow; // the only kind that hurts it
    bool chooseTarget = false;                            // claimed by a mercenary
    bool alive = false;                                   // up and attackable
    bool NotAvailable = false;                            // a mercenary found no complete path to it
    bool RandimizePosition = true;                        // the enemy manager may place it at a spawn point
    // Raised at the end of every TakeDamage, for feedback such as a flash;
    // listeners are added in code, it is not scene data.
    Engine::Event<> HitTaken;

    void Awake() override;
    void OnEnable() override;
    // Room in the routine pool for this enemy's choosing of targets (see Engine::AddRoutineRoom).
    void AddRoutineRoom();
    void Start() override;

    // Takes `damage` off the hit points (any number, also 0 or less): a hit
    // while it stays above 0, the death when it reaches 0 or less, also again
    // while the enemy is already dying.
    void TakeDamage(int damage);

    std::int32_t HitPoints() const { return heathPoints; }

    static void Describe(Engine::TypeBuilder<EnemyHealth>& type);

private:
    void DeathCheck();
    void PlayCloud();
    void ShowHitPoints();
    Engine::Routine Dive();
    Engine::Routine TimerDisable();
    Engine::Routine TimerChoose();

    bool BigDieParticle = false;            // big cloud at respawn and death, else the small one
    Engine::Event<> RespawnEvent;           // at every enabling
    Engine::Event<> DieEvent;               // when the death begins
    std::int32_t heathPoints = 1;           // its scene-data value is the full health
    Engine::Ref<Engine::Animator> animator; // triggers "hit" and "die"
    Engine::Ref<Items::WeaponData> weapon;  // a link to the weapon table; not consulted
    Engine::Ref<Engine::Text> textHit;      // shows the hit points; may be empty
    std::int32_t startHealth = 0;
    Engine::Vec3 startPosition{0};              // recorded only: the enemy manager places respawns
    Engine::Ref<Engine::Collider> colliderThis; // off while dying
    bool randomDamage = false;                  // draw typeItems from damageType at every enabling
    std::vector<DamageAndSprite> damageType;
    Engine::Ref<Engine::Image> icon; // shows the drawn kind
    float delay = 1.5f;              // from the start of the death to the cloud and the disabling
};

} // namespace Enemy
