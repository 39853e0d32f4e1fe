#pragma once
// The hop of an item lent out as a pickup: it rises to the height 3 of the
// world, then flies to its carrier a fixed distance per physics step and hands
// itself over on arrival.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Items {

class ArrowScript;

class ItemsMove : public Engine::Behaviour {
public:
    // The item hops to `target`: the hero when Toplayer, else a mercenary.
    void Jump(bool Toplayer, Engine::Ref<Engine::GameObject> target);

    void Start() override;

    static void Describe(Engine::TypeBuilder<ItemsMove>& type);

    static constexpr float kRiseHeight = 3.0f; // absolute world height, not above the start
    static constexpr float kHandOverDistance = 0.1f;

private:
    Engine::Routine JumpGo(bool ToPlayer, Engine::Ref<Engine::GameObject> target);
    void HandOver(bool ToPlayer, Engine::GameObject& target);

    float speedMovingToPlayer = 1.0f; // distance towards the carrier per physics step
    float speedMovingUp = 0.2f;       // distance risen per physics step
    Engine::Ref<ArrowScript> arrowScript;
};

} // namespace Items
