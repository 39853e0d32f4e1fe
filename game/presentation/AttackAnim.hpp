#pragma once
// Relays an animation event to a hook: a clip calls Attack at the exact
// moment of the swing or throw, and the listeners act then.
#include "engine/core/Component.hpp"
#include "engine/scene/Event.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

class AttackAnim : public Engine::Behaviour {
public:
    void Attack() { animatorEvent.Invoke(); }

    static void Describe(Engine::TypeBuilder<AttackAnim>& type);

private:
    Engine::Event<> animatorEvent;
};
