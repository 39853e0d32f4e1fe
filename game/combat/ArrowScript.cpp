#include "game/combat/ArrowScript.hpp"

#include "game/items/Inventory.hpp"
#include "game/mercenaries/MercenaryScript.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace Items {

void ArrowScript::Start() { RecordHolder(); }

void ArrowScript::OnEnable() {
    if (strandedInTarget_) StartRoutine(FinishStrandedStick());
}

void ArrowScript::OnDisable() {
    // Still switched on itself: the target it sticks in was disabled, and the
    // flight routine ended with it. Without help the item would stay in the
    // target, switched on, and never be lent again.
    strandedInTarget_ = stuck_ && GetGameObject().ActiveSelf();
    stuck_ = false;
}

const Weapon* ArrowScript::Record() const { return weapon ? weapon->FindWeapon(typeItems) : nullptr; }

void ArrowScript::GivePlayer() {
    const Weapon* record = Record();
    Inventory* inventory = Inventory::instance.Get();
    if (!record || !inventory) return;
    inventory->AddArrow(amount, record->damage, record->typeItems);
    GetGameObject().SetActive(false);
}

void ArrowScript::GiveMercenary(Mercenary::MercenaryScript* mercenary) {
    const Weapon* record = Record();
    if (!record || !mercenary) return;
    mercenary->AddWeapon(amount, record->damage, record->typeItems);
    GetGameObject().SetActive(false);
}

void ArrowScript::FlyToTarget(Engine::Ref<Engine::GameObject> start, Engine::Ref<Engine::GameObject> target,
                              std::function<void()> action) {
    StartRoutine(MoveToTargetCoroutine(std::move(start), std::move(target), std::move(action)));
}

void ArrowScript::RecordHolder() {
    // A projectile may be launched before its first frame; the holder is the
    // parent it had before it was first detached.
    if (holderRecorded_) return;
    holderRecorded_ = true;
    parent = GetGameObject().Parent();
}

void ArrowScript::ReturnToHolder() {
    GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr);
    GetGameObject().SetActive(false);
}

Engine::Routine ArrowScript::MoveToTargetCoroutine(Engine::Ref<Engine::GameObject> start,
                                                   Engine::Ref<Engine::GameObject> target,
                                                   std::function<void()> action) {
    Engine::Transform& self = GetTransform();
    RecordHolder();
    self.Detach();
    co_await Engine::EndOfFrame{};
    if (start) self.SetPositionAndRotation(start->GetTransform().Position(), start->GetTransform().Rotation());

    const Engine::Time& time = GetWorld().GetTime();
    for (;;) {
        if (!target) { // destroyed in flight: nothing left to hit
            ReturnToHolder();
            co_return;
        }
        Engine::Vec3 aim = target->GetTransform().Position();
        if (glm::distance(self.Position(), aim) <= ImpactDepth) break;
        float dt = time.FrameDeltaTime();
        self.SetPosition(Engine::MoveTowards(self.Position(), aim, flightSpeed * dt));
        Engine::Vec3 direction = Engine::Normalized(aim - self.Position());
        // Exactly opposite directions can cancel out to no direction at all;
        // SetForward then leaves the item with last frame's forward.
        self.SetForward(Engine::MoveTowards(self.Forward(), direction, ForwardRotationSpeed * dt));
        co_await Engine::NextFrame{};
    }

    // A disabled target would take the item down with it, so the item only
    // sticks in a target that is still active and otherwise waits where it is.
    if (target->ActiveInHierarchy()) {
        self.SetParent(&target->GetTransform());
        stuck_ = true;
    }
    if (action) action();
    co_await Engine::Seconds{0.3f};
    stuck_ = false;
    ReturnToHolder();
}

Engine::Routine ArrowScript::FinishStrandedStick() {
    strandedInTarget_ = false;
    // Not while the target's activation is still being walked.
    co_await Engine::EndOfFrame{};
    ReturnToHolder();
}

void ArrowScript::Describe(Engine::TypeBuilder<ArrowScript>& type) {
    type.Field("RotationTransform", &ArrowScript::RotationTransform)
        .Field("ImpactDepth", &ArrowScript::ImpactDepth)
        .Field("weapon", &ArrowScript::weapon)
        .Field("typeItems", &ArrowScript::typeItems)
        .Field("amount", &ArrowScript::amount)
        .Field("flightSpeed", &ArrowScript::flightSpeed)
        .Field("ForwardRotationSpeed", &ArrowScript::ForwardRotationSpeed)
        .Field("parent", &ArrowScript::parent)
        .Operation("GivePlayer", &ArrowScript::GivePlayer);
}

} // namespace Items
