/*
 * Answers each hit on the followed health with a timed tint on the body's renderers. Awake hooks a
 * listener to the health's HitTaken event, Flash sets `remaining` to the full duration, and Update
 * counts it down and turns it into a tint strength. While `remaining` is above 0 the meshes are
 * tinted, so the end of the countdown and OnDisable both reset it and clear the tint together.
 */
#include "game/combat/HitFlash.hpp"

#include "game/combat/BossHealth.hpp"
#include "game/combat/EnemyHealth.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <algorithm>

namespace {
// The first part of the flash holds full brightness, the rest fades out.
constexpr float kHeldShare = 0.5f;
} // namespace

template <class Health> bool HitFlash::Follow(Health* health) {
    if (!health) return false;
    // `followed` is a plain pointer into the health component; followedHealth is kept beside it so
    // that OnDestroy can tell whether that component still exists.
    followed = &health->HitTaken;
    followedHealth = health;
    listener = followed->AddListener([this] { Flash(); });
    return true;
}

void HitFlash::Awake() {
    if (!Follow(GetGameObject().GetComponent<Enemy::EnemyHealth>())) Follow(GetGameObject().GetComponent<BossHealth>());
    // Pooled enemies wake once at start, switched off (EnemyManager): gathered
    // then, their first spawn in play allocates nothing. Without the body yet
    // (set up from code), the first Start gathers.
    for (const auto& child : GetGameObject().Children())
        if (child->GetName() == body) Gather();
}

void HitFlash::Start() { Gather(); }

void HitFlash::Gather() {
    if (gathered) return;
    // Set before the search, so that a missing body is reported once and not at every hit.
    gathered = true;
    for (const auto& child : GetGameObject().Children()) {
        if (child->GetName() != body) continue;
        std::vector<Engine::MeshRenderer*> found;
        child->GetComponentsInChildren(found, true);
        renderers.assign(found.begin(), found.end());
        return;
    }
    Engine::Log::Error("HitFlash on \"" + GetGameObject().Path() + "\" finds no child \"" + body +
                       "\" whose meshes would flash");
}

void HitFlash::Flash() {
    if (!IsActiveAndEnabled() || duration <= 0) return;
    Gather();
    remaining = duration;
    Tint(1);
}

void HitFlash::Update() {
    if (remaining <= 0) return;
    remaining -= GetWorld().GetTime().DeltaTime();
    if (remaining <= 0) {
        remaining = 0;
        Tint(0);
        return;
    }
    // With a duration of 0.1 the divisor is 0.05: at 0.08 s left the quotient 1.6 is capped to 1,
    // at 0.025 s left the strength is 0.5.
    Tint(std::min(1.0f, remaining / (duration * (1 - kHeldShare))));
}

void HitFlash::Tint(float amount) {
    for (const auto& renderer : renderers)
        if (Engine::MeshRenderer* mesh = renderer.Get()) {
            if (amount > 0) mesh->SetTint(color, amount);
            else mesh->ClearTint();
        }
}

void HitFlash::OnDisable() {
    if (remaining <= 0) return;
    remaining = 0;
    Tint(0);
}

void HitFlash::OnDestroy() {
    if (followed && followedHealth) followed->RemoveListener(listener);
    followed = nullptr;
}

void HitFlash::Describe(Engine::TypeBuilder<HitFlash>& type) {
    type.Field("body", &HitFlash::body)
        .Field("color", &HitFlash::color)
        .Field("duration", &HitFlash::duration)
        .Operation("Flash", &HitFlash::Flash);
}
