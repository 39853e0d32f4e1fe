#pragma once
// One coin of a payout burst. Animate throws it up and sideways under gravity
// for `duration` seconds of physics steps (or until it falls below the
// ground), then pulls it towards the destination every frame with a speed
// that grows by 7 % a frame, and switches it off once it is within its last
// step's length + 0.5 of the destination (it is not snapped there). Switching
// the coin off returns it to the coin manager's pool and ends its flight.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/scene/Event.hpp"

#include <cstddef>

namespace Engine {
template <class T> class TypeBuilder;
}

class CoinFlight : public Engine::Behaviour {
public:
    // Starts the flight of this coin from where it stands; the coin must be active.
    void Animate(Engine::Ref<Engine::GameObject> destination, float duration);
    // Pools the routine frames of `count` flights like this coin's, for a
    // pool whose coins may all be in the air at once (payouts overlapping).
    void ReserveFlights(std::size_t count);

    static void Describe(Engine::TypeBuilder<CoinFlight>& type);

    Engine::Event<> ArrivedEvent; // the coin reached its destination (just before it is switched off)

    static constexpr float kStartSpeed = 5;      // of the homing phase, units per second
    static constexpr float kSpeedGrowth = 1.07f; // per frame, whatever the frame's length
    static constexpr float kArrivalSlack = 0.5f;

private:
    Engine::Routine SimulatePhysics(Engine::Transform& target, Engine::Ref<Engine::GameObject> destination,
                                    float duration);

    float ImpulseY = 20;                                 // starting upward speed
    float ImpulseX = 5;                                  // bound of the random starting speed along world x
    float ImpulseZ = 5;                                  // bound of the random starting speed along world z
    static constexpr Engine::NextPhysicsStep interval{}; // the one wait every rising coin shares

public:
    static constexpr float G = 9.7f; // the rise loses 2 G of upward speed per second
};
