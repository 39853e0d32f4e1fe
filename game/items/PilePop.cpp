/*
 * Makes the top copy of the pile swell briefly. Pop only assigns the copy to a slot and zeroes its
 * time; Update then sets the scale each frame and frees the slot at the end. A slot without a copy
 * is free, and no two slots hold the same copy.
 */
#include "game/items/PilePop.hpp"

#include "engine/core/World.hpp"
#include "engine/math/MathUtil.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Items {

void PilePop::Awake() {
    if (!pile) pile = GetGameObject().GetComponent<VisualAnimatorStack>();
}

// Needs a pile: callers test it first.
bool PilePop::InPile(const Engine::GameObject& copy) const {
    const auto& shown = pile->Pile();
    return std::find(shown.begin(), shown.end(), &copy) != shown.end();
}

void PilePop::Settle(Slot& slot) {
    // Scale 1 is taken as the resting size of a copy, whatever it had before the pop.
    if (Engine::GameObject* copy = slot.copy.Get()) copy->GetTransform().SetLocalScale(Engine::Vectors::One);
    slot.copy.Reset();
}

void PilePop::Pop() {
    // While disabled, a claimed slot would have no Update to play it.
    if (!pile || pile->Pile().empty() || !IsActiveAndEnabled()) return;
    Engine::GameObject* top = pile->Pile().back().Get();
    if (!top) return;
    // The same copy again, else a free slot, else the oldest pop, cut short.
    Slot* chosen = nullptr;
    // Two slots on one copy would both write its scale, so a repeated pop restarts the slot it
    // already has.
    for (Slot& slot : slots)
        if (slot.copy.Get() == top) chosen = &slot;
    for (Slot& slot : slots)
        if (!chosen && !slot.copy) chosen = &slot;
    if (!chosen) {
        // With elapsed times 0.1, 0.3 and 0.2 the second is taken; settling it first keeps its
        // copy from staying swollen.
        chosen = &*std::max_element(slots.begin(), slots.end(),
                                    [](const Slot& a, const Slot& b) { return a.elapsed < b.elapsed; });
        Settle(*chosen);
    }
    chosen->copy = top;
    chosen->elapsed = 0;
}

void PilePop::Update() {
    const float dt = GetWorld().GetTime().DeltaTime();
    for (Slot& slot : slots) {
        Engine::GameObject* copy = slot.copy.Get();
        if (!copy) continue;
        if (!pile || !copy->ActiveSelf() || !InPile(*copy)) {
            slot.copy.Reset(); // its size is no longer the pop's to set
            continue;
        }
        slot.elapsed += dt;
        // Tested before the division below, so a duration of 0 settles at once.
        if (slot.elapsed >= duration) {
            Settle(slot);
            continue;
        }
        // Up and back down in one smooth swell.
        float swell = std::sin(std::numbers::pi_v<float> * slot.elapsed / duration);
        // With peakScale 1.5 the scale is 1.25 after a sixth of the duration, 1.5 at half and near
        // 1 at the end.
        copy->GetTransform().SetLocalScale(Engine::Vec3(1 + (peakScale - 1) * swell));
    }
}

void PilePop::OnDisable() {
    for (Slot& slot : slots)
        if (slot.copy) Settle(slot);
}

int PilePop::Popping() const {
    return static_cast<int>(
        std::count_if(slots.begin(), slots.end(), [](const Slot& slot) { return bool(slot.copy); }));
}

void PilePop::Describe(Engine::TypeBuilder<PilePop>& type) {
    type.Field("pile", &PilePop::pile)
        .Field("peakScale", &PilePop::peakScale)
        .Field("duration", &PilePop::duration)
        .Operation("Pop", &PilePop::Pop);
}

} // namespace Items
