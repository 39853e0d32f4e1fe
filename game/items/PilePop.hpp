#pragma once
// The pop of an item landing on the pile on the hero's back: the pile's top
// copy (the one just shown, or with a full pile the top that stays) swells to
// `peakScale` and settles back to its own size within `duration` seconds.
// Bound to the inventory's ItemAddedEvent after the pile's own Activate.
// A few pops run at once, for a batch landing close together; a pop leaves
// its copy alone as soon as the copy is no longer in the pile (spent, or
// thrown off by a scatter, which shrinks it itself). Nothing is allocated per
// pop: the pops in flight live in a fixed set of slots.
#include "game/items/VisualAnimatorStack.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

#include <array>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Items {

class PilePop : public Engine::Behaviour {
public:
    static constexpr std::size_t kSlots = 8; // pops in flight at once; a ninth takes the oldest slot

    void Awake() override;
    void Update() override;
    // Pops still running are cut short at their copies' own size.
    void OnDisable() override;

    // Pops the pile's top copy; a copy popping already starts again.
    void Pop();
    // Copies popping now.
    int Popping() const;

    static void Describe(Engine::TypeBuilder<PilePop>& type);

private:
    struct Slot {
        Engine::Ref<Engine::GameObject> copy;
        float elapsed = 0;
    };
    bool InPile(const Engine::GameObject& copy) const;
    static void Settle(Slot& slot);

    Engine::Ref<VisualAnimatorStack> pile; // the pile shown; empty: the one on this object
    float peakScale = 1.35f;               // the copy's size at the height of the pop
    float duration = 0.15f;                // seconds from landing to its own size again
    std::array<Slot, kSlots> slots{};
};

} // namespace Items
