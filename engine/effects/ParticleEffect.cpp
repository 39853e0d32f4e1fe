/*
 * Runs a particle effect as a small state machine: Play sets the playing and emitting flags and
 * fires the burst, Simulate ages particles and pays out the rate, and Finish runs the stop action.
 * Emitting ends first, by Stop or by reaching the duration; playing ends only when no particle is
 * left. Enabling puts the effect on the effect system's list, which is what drives Simulate.
 */
#include "engine/effects/ParticleEffect.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/effects/EffectSystem.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr int kMostParticles = 10000;

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

void ParticleEffect::Describe(TypeBuilder<ParticleEffect>& type) {
    type.Field("duration", &ParticleEffect::duration_)
        .Field("loop", &ParticleEffect::loop_)
        .Field("playOnAwake", &ParticleEffect::playOnAwake_)
        .Field("stopAction", &ParticleEffect::stopAction_)
        .Field("startLifetime", &ParticleEffect::startLifetime_)
        .Field("startSpeed", &ParticleEffect::startSpeed_)
        .Field("startSize", &ParticleEffect::startSize_)
        .Field("endSize", &ParticleEffect::endSize_)
        .Field("startColor", &ParticleEffect::startColor_)
        .Field("endColor", &ParticleEffect::endColor_)
        .Field("burstCount", &ParticleEffect::burstCount_)
        .Field("rateOverTime", &ParticleEffect::rateOverTime_)
        .Field("shapeRadius", &ParticleEffect::shapeRadius_)
        .Field("gravity", &ParticleEffect::gravity_)
        .Field("maxParticles", &ParticleEffect::maxParticles_)
        .Operation("Play", &ParticleEffect::Play)
        .Operation("Stop", &ParticleEffect::Stop);
}

// Clamps to 0..10000 and drops surplus particles from the end of the buffer. Reserving the full
// cap lets Emit add particles without moving the buffer.
void ParticleEffect::SetMaxParticles(int count) {
    maxParticles_ = std::clamp(count, 0, kMostParticles);
    if (static_cast<int>(particles_.size()) > maxParticles_) particles_.resize(static_cast<std::size_t>(maxParticles_));
    particles_.reserve(static_cast<std::size_t>(maxParticles_));
}

// Data may hold any values: keep them in range, and take the particle memory once.
void ParticleEffect::Awake() {
    SetDuration(duration_);
    SetStartLifetime(startLifetime_);
    SetBurstCount(burstCount_);
    SetRateOverTime(rateOverTime_);
    SetShapeRadius(shapeRadius_);
    SetMaxParticles(maxParticles_);
}

void ParticleEffect::OnEnable() {
    GetWorld().System<EffectSystem>().Add(*this);
    if (playOnAwake_) Play();
}

void ParticleEffect::OnDisable() {
    // The system may be absent here, so the lookup is tested before use.
    if (EffectSystem* system = GetWorld().FindSystem<EffectSystem>()) system->Remove(*this);
    particles_.clear();
    playing_ = false;
    emitting_ = false;
}

void ParticleEffect::Play() {
    if (!IsActiveAndEnabled()) return; // a pooled effect plays once it is enabled
    std::uint64_t frame = GetWorld().GetTime().FrameCount();
    // The time test matters: once Simulate has advanced the play, a second Play in the same frame
    // restarts it. Before that, enabling with a burst of 10 and then calling Play gives 10
    // particles, not 20.
    if (playing_ && emitting_ && playFrame_ == frame && time_ == 0) return; // played already this frame
    playFrame_ = frame;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitDebt_ = 0;
    Emit(burstCount_);
}

// The playing flag stays set, so Simulate keeps moving the remaining particles and calls Finish
// after the last one.
void ParticleEffect::Stop() { emitting_ = false; }

void ParticleEffect::Emit(int count) {
    Random& random = GetWorld().GetRandom();
    Vec3 origin = GetTransform().Position();
    // Particles beyond the cap are dropped, not queued: with 95 out and a cap of 100, a burst of
    // 10 adds 5.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles_; ++i) {
        // A direction uniform over the sphere.
        float z = random.Range(-1.0f, 1.0f);
        float angle = random.Range(0.0f, 6.2831853f);
        // Rounding could push the difference just below zero, and the square root would then give
        // NaN.
        float ring = std::sqrt(std::max(0.0f, 1 - z * z));
        Vec3 direction{ring * std::cos(angle), ring * std::sin(angle), z};
        Particle particle;
        particle.position = origin + direction * (shapeRadius_ * random.Value());
        particle.velocity = direction * startSpeed_;
        particle.size = startSize_;
        particle.color = startColor_;
        particles_.push_back(particle);
    }
}

void ParticleEffect::Simulate(float seconds) {
    if (!playing_) return;
    // Age and move what is out; the dead leave by swapping with the last.
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& particle = particles_[i];
        particle.age += seconds;
        if (particle.age >= startLifetime_) {
            // The reference is to slot i, so this overwrites the dead particle with the last one.
            // The index stays put, because the moved particle has not been aged yet.
            particle = particles_.back();
            particles_.pop_back();
            continue;
        }
        particle.velocity.y -= gravity_ * seconds;
        particle.position += particle.velocity * seconds;
        float t = startLifetime_ > 0 ? particle.age / startLifetime_ : 1.0f;
        particle.size = startSize_ + (endSize_ - startSize_) * t;
        particle.color = Mix(startColor_, endColor_, t);
        ++i;
    }
    // Emission follows the aging pass, so new particles start at age 0 and first move in the next
    // step.
    if (emitting_) {
        float left = seconds;
        // A long frame may pass the end of several loops.
        while (emitting_ && time_ + left >= duration_) {
            // Splits the step at the loop's end. With duration 1, time 0.75, rate 4 and a step of
            // 0.5, each side gets 0.25 seconds and owes one particle, and time ends at 0.25.
            float part = duration_ - time_;
            emitDebt_ += rateOverTime_ * part;
            left -= part;
            // A zero duration never loops: each pass would use up no time and the while would not
            // end.
            if (loop_ && duration_ > 0) {
                time_ = 0;
                Emit(burstCount_);
            } else {
                time_ = duration_;
                emitting_ = false;
            }
        }
        if (emitting_) {
            time_ += left;
            emitDebt_ += rateOverTime_ * left;
        }
        // Pays whole particles and carries the fraction. At rate 24 and steps of 0.0625 the debt
        // is 1.5, so one step emits 1 and the next emits 2.
        int owed = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(owed);
        Emit(owed);
    }
    if (!emitting_ && particles_.empty()) Finish();
}

void ParticleEffect::Finish() {
    // Cleared before the stop action, so a finished play is not finished again by a later
    // Simulate.
    playing_ = false;
    switch (stopAction_) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable: GetGameObject().SetActive(false); break;
    case ParticleStopAction::Destroy: GetWorld().Destroy(GetGameObject()); break;
    }
}

} // namespace Engine
