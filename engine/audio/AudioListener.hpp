#pragma once
// Where the world is heard from (on the camera): spatial sources fall off
// with their distance to it. The listener enabled last is the one heard.
#include "engine/core/Component.hpp"

namespace Engine {

class AudioListener : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
