#pragma once
// The hero's footsteps: while its object walks on the ground, the source
// plays once every `stride` metres, the two feet a little apart in pitch.
// Standing still readies the next step, so the first one comes soon after
// starting; a jump of more than a few strides in one frame (a teleport) is
// no walk and sounds nothing.
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/math/MathUtil.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

class Footsteps : public Engine::Behaviour {
public:
    void OnEnable() override;
    void Update() override;

    static void Describe(Engine::TypeBuilder<Footsteps>& type);

private:
    Engine::Ref<Engine::AudioSource> source;
    float stride = 1.1f;          // metres between two steps
    float otherFootPitch = 0.92f; // the pitch of every second step

    Engine::Vec3 last{0};
    float walked = 0;
    bool leftFoot = false;
};
