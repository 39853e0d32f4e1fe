#pragma once
// A weapon item in the world (arrow, sword, throwing star, axe), lent out by
// the item pools. It serves twice: as a pickup that hops to a carrier and is
// handed over (GivePlayer / GiveMercenary), and as a projectile that flies to
// a target, sticks in it, calls the attacker's hit callback and goes back to
// its holder. Both end with the item disabled, which returns it to its pool.
#include "game/items/TypeItems.hpp"
#include "game/items/WeaponData.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Mercenary {
class MercenaryScript;
}

namespace Items {

class ArrowScript : public Engine::Behaviour {
public:
    // Items stuck in one target at once, at most as a rule: each stays 0.3 s,
    // and the hero and five mercenaries throw a few a second between them.
    static constexpr std::size_t kStuckAtOnce = 8;

    Engine::Ref<WeaponData> weapon; // where the damage of a handed-over item is looked up
    TypeItems typeItems = TypeItems::Arrow;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Adds the item's worth to the hero's inventory and disables the item.
    // Without a weapon record of its kind (or without an inventory) nothing happens.
    void GivePlayer();
    // The same for a mercenary, which then holds these items as its weapon.
    void GiveMercenary(Mercenary::MercenaryScript* mercenary);

    // Launches the flight as a routine owned by this item.
    void FlyToTarget(Engine::Ref<Engine::GameObject> start, Engine::Ref<Engine::GameObject> target,
                     std::function<void()> action);
    // The flight: from `start`'s placement straight to `target` (followed as it
    // moves) at flightSpeed, the item's forward swinging towards the flight
    // direction at ForwardRotationSpeed; within ImpactDepth it sticks in the
    // target, calls `action`, waits 0.3 s, and goes back to its holder disabled.
    // The attacker starts it as a routine owned by this item, so that disabling
    // the item ends the flight without a hit.
    Engine::Routine MoveToTargetCoroutine(Engine::Ref<Engine::GameObject> start, Engine::Ref<Engine::GameObject> target,
                                          std::function<void()> action);

    static void Describe(Engine::TypeBuilder<ArrowScript>& type);

private:
    const Weapon* Record() const;
    void RecordHolder();
    void ReturnToHolder();
    Engine::Routine FinishStrandedStick();

    Engine::Ref<Engine::GameObject> RotationTransform; // a sub-object of the item; no operation uses it
    float ImpactDepth = 1.2f;                          // the flight ends this close to the target
    std::int32_t amount = 1;                           // how many carried items this object stands for
    float flightSpeed = 1;                             // world units per second
    float ForwardRotationSpeed = 2;                    // how fast the forward direction swings towards the target
    Engine::Ref<Engine::GameObject> parent;            // the holder the item returns to after a flight

    bool holderRecorded_ = false;
    bool stuck_ = false; // in the 0.3 s stick, as a child of the target
    // The target was disabled during the stick: the item went dark with it and
    // finishes its return when the target comes back.
    bool strandedInTarget_ = false;
};

} // namespace Items
