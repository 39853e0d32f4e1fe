#pragma once
// Moves its object (the camera or its rig) smoothly towards a target every frame.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Player {

class CameraController : public Engine::Behaviour {
public:
    static void Describe(Engine::TypeBuilder<CameraController>& type);
    void Update() override;

private:
    Engine::Ref<Engine::GameObject> Target;
    float InterpolationSpeed = 10; // rate of approach per second
};

} // namespace Player
