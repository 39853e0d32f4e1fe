/*
 * Flies one coin in a single routine with two phases: a random toss under gravity, stepped with
 * physics, then a homing flight stepped per frame. Animate starts it. CoinsManager reuses coins
 * that are switched off, so the routine's last act of switching its coin off is also what frees
 * it.
 */
#include "game/treasure/CoinFlight.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/TypeBuilder.hpp"

void CoinFlight::Describe(Engine::TypeBuilder<CoinFlight>& type) {
    type.Field("ImpulseY", &CoinFlight::ImpulseY)
        .Field("ImpulseX", &CoinFlight::ImpulseX)
        .Field("ImpulseZ", &CoinFlight::ImpulseZ)
        .Field("ArrivedEvent", &CoinFlight::ArrivedEvent);
}

void CoinFlight::Animate(Engine::Ref<Engine::GameObject> destination, float duration) {
    StartRoutine(SimulatePhysics(GetTransform(), std::move(destination), duration));
}

void CoinFlight::ReserveFlights(std::size_t count) {
    Engine::ReserveRoutineFrames(count, [this] { return SimulatePhysics(GetTransform(), nullptr, 0); });
}

// The destination is taken by value, so the routine holds its own reference after Animate has
// returned.
Engine::Routine CoinFlight::SimulatePhysics(Engine::Transform& target, Engine::Ref<Engine::GameObject> destination,
                                            float duration) {
    Engine::World& world = GetWorld();
    Engine::Random& random = world.GetRandom();
    const Engine::Time& time = world.GetTime();

    Engine::Vec3 impulse(0, ImpulseY, 0);
    impulse.z = random.Range(-ImpulseZ, ImpulseZ);
    impulse.x = random.Range(-ImpulseX, ImpulseX);
    Engine::Vec3 rotationDelta(0);
    // These angles serve twice: as the coin's starting pose and as its spin in degrees per second,
    // kept through both phases.
    rotationDelta.x = static_cast<float>(random.Range(-360, 360));
    rotationDelta.y = static_cast<float>(random.Range(-360, 360));
    rotationDelta.z = static_cast<float>(random.Range(-360, 360));
    target.SetEulerAngles(rotationDelta);

    while (duration > 0 && target.Position().y >= 0) {
        float step = time.FixedDeltaTime();
        duration -= step;
        target.SetPosition(target.Position() + impulse * step);
        target.SetEulerAngles(target.EulerAngles() + rotationDelta * step);
        // Upward speed drops by 19.4 each second, so a start at 20 peaks after about 1.03 s if the
        // duration lasts that long.
        impulse.y -= 2 * G * step;
        co_await interval;
    }

    float currentSpeed = kStartSpeed;
    const float speedDelta = kSpeedGrowth;
    // Despite its name this tracks the coin's own previous position, not the destination's.
    Engine::Vec3 oldTargetPos = target.Position();
    float TargetDeltaMagnitude = 0;
    for (;;) {
        // Without a destination the coin has nowhere to go: it goes back to the pool.
        if (!destination || glm::distance(target.Position(), destination->GetTransform().Position()) <=
                                TargetDeltaMagnitude + kArrivalSlack) {
            if (destination) ArrivedEvent.Invoke();
            GetGameObject().SetActive(false);
            co_return;
        }
        // Measured before the move below, so it holds the length of the previous frame's step, and
        // 0 in the first homing frame.
        TargetDeltaMagnitude = glm::distance(target.Position(), oldTargetPos);
        oldTargetPos = target.Position();
        // The first homing step can run inside the last physics step, where the frame time is the step's.
        target.SetPosition(Engine::MoveTowards(target.Position(), destination->GetTransform().Position(),
                                               currentSpeed * time.DeltaTime()));
        // Growth compounds: 5, 5.35, 5.72, and about 9.8 after ten frames.
        currentSpeed *= speedDelta;
        target.SetEulerAngles(target.EulerAngles() + rotationDelta * time.DeltaTime());
        co_await Engine::NextFrame{};
    }
}
