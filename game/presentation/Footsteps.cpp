/*
 * Turns the distance walked between frames into step sounds: OnEnable notes the starting place,
 * and Update adds up the movement and plays the source when a stride is full.
 */
#include "game/presentation/Footsteps.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <glm/geometric.hpp>

namespace {
// With the default stride of 1.1 the count starts at 0.66, so the first step sounds after about
// 0.44 metres.
constexpr float kReadyShare = 0.6f; // of a stride, walked already when a walk begins
constexpr float kTeleportStrides = 4;
constexpr float kStandingStill = 1e-4f; // metres a frame
} // namespace

void Footsteps::Describe(Engine::TypeBuilder<Footsteps>& type) {
    type.Field("source", &Footsteps::source)
        .Field("stride", &Footsteps::stride)
        .Field("otherFootPitch", &Footsteps::otherFootPitch);
}

void Footsteps::OnEnable() {
    last = GetTransform().Position();
    walked = kReadyShare * stride;
}

void Footsteps::Update() {
    const Engine::Vec3 now = GetTransform().Position();
    // Height is left out, so rising or falling on the spot counts as standing.
    const float moved = glm::length(Engine::Vec2(now.x - last.x, now.z - last.z));
    last = now;
    if (moved < kStandingStill || moved > kTeleportStrides * stride) {
        walked = kReadyShare * stride;
        return;
    }
    walked += moved;
    if (walked < stride || stride <= 0) return;
    // The rest is kept: 1.3 walked leaves 0.2 towards the next step.
    walked -= stride;
    Engine::AudioSource* played = source.Get();
    if (!played) return;
    leftFoot = !leftFoot;
    played->SetPitch(leftFoot ? 1.0f : otherFootPitch);
    played->Play();
}
