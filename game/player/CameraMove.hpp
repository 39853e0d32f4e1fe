#pragma once
// Keeps its object at a fixed offset from the hero, every physics step, without
// smoothing. The rotation is left alone.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Player {

class CameraMove : public Engine::Behaviour {
public:
    static void Describe(Engine::TypeBuilder<CameraMove>& type);
    void FixedUpdate() override;

    // The offset from the hero (height above it, along world z); AspectFraming sets it for the screen.
    void SetOffset(float height, float along);
    // Puts the object at the hero's position plus the offset now (as a physics step does).
    void Follow();

private:
    Engine::Ref<Engine::GameObject> player;
    float yPositions = 3.5f; // height above the hero
    float zPositions = -4;   // along world z; negative is behind
    Engine::Vec3 playerVector{0};
};

} // namespace Player
