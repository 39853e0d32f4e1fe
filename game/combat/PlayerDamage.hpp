#pragma once
// The hero's automatic attack. For now it only publishes the target the hero
// faces; choosing targets and attacking come with the combat subsystem.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

class PlayerDamage : public Engine::Behaviour {
public:
    static void Describe(Engine::TypeBuilder<PlayerDamage>& type);

    // The object the hero attacks, or none.
    Engine::Ref<Engine::GameObject> CurrentTarget;
};
