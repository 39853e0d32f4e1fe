#pragma once
// A group's treasure chest. It waits closed at its spot until the enemy
// manager finds the group cleared and opens it; then whoever walks into it
// first (the hero, onto a free carry point of the chest's kind, or a
// mercenary, into its hands) takes it, and it glides there and rides along.
// Carried into the camp's drop zone once the manager has marked it open
// again, it pays its coins into the cash, sends coins flying, plays its hide
// animation (whose end switches it off through HideEvent's listeners) and
// raises the level's progress. The manager then puts it back closed.
#include "game/items/PlayerItemsPoint.hpp"
#include "game/items/TypeItems.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/Event.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine {
template <class T> class TypeBuilder;
}

class Cash;

class DowerChest : public Engine::Behaviour {
public:
    std::int32_t coins = 0; // paid on delivery; the enemy manager sets it for each wave
    bool open = false;      // may be picked up, and a carried chest may be delivered
    bool picked = false;    // being carried
    bool selected = false;  // a mercenary has reserved it as its goal

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(Engine::GameObject& other) override;

    // The group is cleared: open, or for a carried chest only the flag.
    void OpenChestInvoke();
    // Back at its spot, switched on and closed; `selected` is left as it is.
    void Respawn();
    // A mercenary's reservation: started on the chest by the mercenary that
    // reserves it; lapses 10 s after it was seen unless the chest is carried.
    Engine::Routine TimeDontSelect();

    // Bound to moments of the chest's animations; each raises its hook.
    void OpenEventInvoke();
    void CloseEventInvole();
    void HideEventInvole();

    // Raised when the carried chest reaches the drop zone, for listeners added in code.
    Engine::Event<>& Delivered() { return DeliveredEvent; }

    static void Describe(Engine::TypeBuilder<DowerChest>& type);

private:
    // The carry slot the hero's pickup took, by place in the hero's list, so
    // that the link cannot dangle when the hero goes away.
    struct SlotLink {
        Engine::Ref<Items::PlayerItemsPoint> owner;
        std::size_t index = 0;
        Items::PointData* Get() const;
    };

    void PickUpByHero();
    void PickUpByMercenary(Engine::GameObject& mercenary);
    void Take();
    void Deliver();
    Engine::Routine InterpolateToTarget(Engine::Ref<Engine::GameObject> target);

    Engine::Event<> OpenEvent;
    Engine::Event<> CloseEvent;
    Engine::Event<> HideEvent;      // its listeners switch the chest off at the end of the hide animation
    Engine::Event<> DeliveredEvent; // carried into the drop zone: its coins are paid
    Engine::Ref<Cash> cash;
    Items::TypeItems type = Items::TypeItems::Chest; // the kind of carry slot that takes it
    Engine::Ref<Engine::Animator> animator;          // bool "open", trigger "Hide"
    Engine::Vec3 startposition{0};
    Engine::Quat quaternionStart{Engine::kIdentityRotation};
    SlotLink pointData; // the hero slot last taken; never cleared
    // "a chest (Ravine/Group/Chest)": the log's line of a delivery names the
    // group's chest by its place in the level, made once, before it is carried off.
    std::string paidFrom_ = "a chest";
    Engine::Ref<Engine::Collider> CollisionBox; // switched on whenever the chest is
};
