#pragma once
// A puff of particles (clouds, coin bursts, sparks) played where its object
// is. Particles move in world space: once emitted they stay behind when the
// object moves on.
//
// Play starts a play of `duration` seconds: a burst at once, then
// `rateOverTime` particles per second; a looping effect starts over (with a
// new burst) each time the duration has passed. Particles live
// `startLifetime` seconds, flying out from a sphere of `shapeRadius` at
// `startSpeed`, pulled down by `gravity`, growing from startSize to endSize and
// fading from startColor to endColor. The effect has finished when it no
// longer emits (the play ended, or Stop) and its last particle is gone; then
// isPlaying turns false and the stop action runs (disabling the object returns
// a pooled effect to its pool). Play while playing starts a new play where the
// object is now, leaving the old particles where they are; two plays in one
// frame count as one (enabling an effect that plays on awake, then playing
// it). An effect on an inactive object does not play; disabling the object
// clears the particles. Advanced by game time at the
// animation point of every frame (World.hpp, step 6).
#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/MathUtil.hpp"

#include <cstdint>
#include <vector>

namespace Engine {

template <class T> class TypeBuilder;

enum class ParticleStopAction : std::uint8_t { None, Disable, Destroy };

// One particle, as the drawing reads it.
struct Particle {
    Vec3 position{0};
    float size = 1;
    Color color;
    Vec3 velocity{0};
    float age = 0;
};

class ParticleEffect : public Behaviour {
public:
    // Fields: duration, loop, playOnAwake, stopAction, startLifetime,
    // startSpeed, startSize, endSize, startColor, endColor, burstCount,
    // rateOverTime, shapeRadius, gravity, maxParticles. Bindable: Play, Stop.
    static void Describe(TypeBuilder<ParticleEffect>& type);

    void Play();
    // Stops emitting; the particles already out live on.
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    // Seconds into the current play.
    float Time() const { return time_; }

    // Live particles, in a buffer that keeps its memory (up to maxParticles).
    const std::vector<Particle>& Particles() const { return particles_; }

    float Duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds > 0 ? seconds : 0; }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    ParticleStopAction StopAction() const { return stopAction_; }
    void SetStopAction(ParticleStopAction action) { stopAction_ = action; }
    float StartLifetime() const { return startLifetime_; }
    void SetStartLifetime(float seconds) { startLifetime_ = seconds > 0 ? seconds : 0; }
    void SetStartSpeed(float speed) { startSpeed_ = speed; }
    void SetSizes(float start, float end) { startSize_ = start, endSize_ = end; }
    void SetColors(const Color& start, const Color& end) { startColor_ = start, endColor_ = end; }
    void SetBurstCount(int count) { burstCount_ = count < 0 ? 0 : count; }
    void SetRateOverTime(float perSecond) { rateOverTime_ = perSecond > 0 ? perSecond : 0; }
    void SetShapeRadius(float radius) { shapeRadius_ = radius > 0 ? radius : 0; }
    void SetGravity(float gravity) { gravity_ = gravity; }
    int MaxParticles() const { return maxParticles_; }
    void SetMaxParticles(int count);

    // Advances the effect by `seconds` of game time (the effect system calls it).
    void Simulate(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Emit(int count);
    void Finish();

    float duration_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    ParticleStopAction stopAction_ = ParticleStopAction::None;
    float startLifetime_ = 1;
    float startSpeed_ = 1;
    float startSize_ = 0.5f;
    float endSize_ = 1;
    Color startColor_;
    Color endColor_{1, 1, 1, 0};
    std::int32_t burstCount_ = 10;
    float rateOverTime_ = 0;
    float shapeRadius_ = 0.2f;
    float gravity_ = 0;
    std::int32_t maxParticles_ = 100;

    std::vector<Particle> particles_;
    float time_ = 0;
    float emitDebt_ = 0; // particles owed by the rate, below one
    bool playing_ = false;
    bool emitting_ = false;
    std::uint64_t playFrame_ = 0; // frame of the last play, to fold two plays in one frame
};

} // namespace Engine
