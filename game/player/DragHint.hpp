#pragma once
// Shows a new player how to move: a hand sweeping across the lower screen
// with "Drag to move", until the joystick first moves the hero. That first
// drag is saved, so the hint never comes back once the player has moved,
// and it comes back on a start that follows a game quit before any drag.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/MathUtil.hpp"
#include "game/persistence/Saveable.hpp"

namespace Engine {
class RectTransform;
template <class T> class TypeBuilder;
} // namespace Engine

namespace Player {

// The saved record (DragHint.Data).
struct DragHintData {
    bool dragged = false; // the player has moved the hero with the joystick
    static void Describe(Engine::TypeBuilder<DragHintData>& type);
};

class DragHint : public Engine::Behaviour, public Game::SaveLoadSystem::Saveable<DragHint, DragHintData> {
public:
    static constexpr float kDeflection = 0.05f; // the joystick's least deflection that counts as a drag

    // Fields: hint, hand, sweep, period, ID, _Data.
    static void Describe(Engine::TypeBuilder<DragHint>& type);

    bool Dragged() {
        Registrate();
        return _Data.dragged;
    }

    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::GameObject> hint;    // the whole hint, shown until the first drag
    Engine::Ref<Engine::RectTransform> hand; // moved along the sweep
    Engine::Vec2 sweep{160, 0};              // canvas units from the hand's place to the sweep's end
    float period = 1.6f;                     // seconds of one sweep and its pause

    Engine::Vec2 handPlace_{0};
    float clock_ = 0;
};

} // namespace Player
