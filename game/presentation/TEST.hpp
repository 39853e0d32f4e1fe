#pragma once
// A developer mover for trying things out in a scene: while R is held it
// walks its object towards `point` by `speed` units every physics step
// (whatever the step's length); NewPosition jumps it to `chest`.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

class TEST : public Engine::Behaviour {
public:
    void FixedUpdate() override;
    void NewPosition();

    static void Describe(Engine::TypeBuilder<TEST>& type);

private:
    Engine::Ref<Engine::GameObject> point;
    Engine::Ref<Engine::GameObject> chest;
    float speed = 1;
};
