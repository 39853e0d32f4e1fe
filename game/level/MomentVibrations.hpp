#pragma once
// Short vibrations on the moments a player should feel: a chest delivered, a
// purchase (at any trader), a gate opening and a boss down. It listens to
// every such object of its scene from its first frame on (a gate restored
// open at load is no moment) and pulses the world's Vibration, which does
// nothing on a device that cannot vibrate or with the player's switch off.
#include "engine/core/Component.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

class MomentVibrations : public Engine::Behaviour {
public:
    void Start() override;

    static void Describe(Engine::TypeBuilder<MomentVibrations>& type);

private:
    void Pulse(int milliseconds);

    int chestDeliveredMs = 40;
    int purchaseMs = 30;
    int gateOpenedMs = 80;
    int bossDownMs = 150;
};
