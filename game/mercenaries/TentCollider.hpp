#pragma once
// The mercenaries' tent: walk-through until the hero first walks out of it,
// then a solid obstacle for good.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Mercenary {

class TentCollider : public Engine::Behaviour {
public:
    void Awake() override;
    void OnTriggerExit(Engine::GameObject& other) override;

    static void Describe(Engine::TypeBuilder<TentCollider>& type);

private:
    Engine::Ref<Engine::Collider> _collider; // its own collider, taken at creation
};

} // namespace Mercenary
