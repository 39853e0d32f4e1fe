#pragma once
// Advances every enabled particle effect at the animation point of the frame
// (World.hpp, step 6), in the order they were enabled.
#include "engine/core/ComponentList.hpp"
#include "engine/core/WorldSystem.hpp"

#include <vector>

namespace Engine {

class ParticleEffect;

class EffectSystem : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    void Add(ParticleEffect& effect) { effects_.Add(effect); }
    void Remove(ParticleEffect& effect) { effects_.Remove(effect); }
    // Enabled effects, for drawing.
    const std::vector<ParticleEffect*>& Effects() const { return effects_.Items(); }

    void OnAnimate() override;

private:
    ComponentList<ParticleEffect> effects_;
};

} // namespace Engine
