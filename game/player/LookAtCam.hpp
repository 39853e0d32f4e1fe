#pragma once
// Turns its object every frame so that its forward points at the main camera.
#include "engine/core/Component.hpp"

namespace Player {

class LookAtCam : public Engine::Behaviour {
public:
    void Update() override;
};

} // namespace Player
