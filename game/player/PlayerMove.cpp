/*
 * Turns the move controller's two axes into facing, walking and animation in each physics step.
 * Speed and the run animation's rate come from the stats config, copied on enabling and again at
 * each change event, so the step itself never reads the config. Without a config the described
 * speed stays in force.
 */
#include "game/player/PlayerMove.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/platform/Input.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "game/player/PlayerMoveController.hpp"
#include "game/player/PlayerStatsConfig.hpp"

namespace Player {

void PlayerMove::Describe(Engine::TypeBuilder<PlayerMove>& type) {
    type.Field("Config", &PlayerMove::Config)
        .Field("speed", &PlayerMove::speed)
        .Field("speedRotation", &PlayerMove::speedRotation)
        .Field("moveController", &PlayerMove::moveController)
        .Field("animator", &PlayerMove::animator)
        .Field("characterController", &PlayerMove::characterController)
        .Field("canMove", &PlayerMove::canMove)
        .Operation("AnimatonAttack", &PlayerMove::AnimatonAttack);
}

namespace {
// Directions this close to the world's forward axis (but not on it) do not turn the hero.
constexpr float kTurnThresholdDegrees = 1;
} // namespace

void PlayerMove::Awake() {
    instance_ = this;
    characterController = GetGameObject().GetComponent<Engine::CharacterController>();
}

void PlayerMove::OnEnable() {
    // The listener captures this object, so its id is kept for OnDisable to remove it.
    if (Config) statsListener_ = Config->StatChangedEvent.AddListener([this] { ApplyStats(); });
    // Changes raised while disabled did not reach this object, so the current stat is fetched at
    // once.
    ApplyStats();
}

void PlayerMove::OnDisable() {
    if (Config) Config->StatChangedEvent.RemoveListener(statsListener_);
}

void PlayerMove::ApplyStats() {
    if (!Config) return;
    PlayerStatsConfig::Stat stat = Config->CurrentStat();
    speed = stat.speed;
    if (animator) animator->SetFloat("runMultiplier", stat.animationSpeed);
}

void PlayerMove::AnimatonAttack(std::string nameTriger) {
    if (animator) animator->SetTrigger(nameTriger);
}

void PlayerMove::FixedUpdate() {
    Engine::World& world = GetWorld();
    Engine::Input& input = world.System<Engine::Input>();
    if (input.GetKey(Engine::KeyCode::R)) world.GetTime().SetTimeScale(3);
    if (input.GetKey(Engine::KeyCode::P)) world.GetTime().SetTimeScale(1);

    if (!canMove || !moveController) {
        // The return skips the update of "Run" below, so the flag is cleared here or the run
        // animation would go on.
        if (animator) animator->SetBool("Run", false);
        return;
    }

    // Screen right is world x and screen up world z, whatever the camera does.
    float x = moveController->Horizontal();
    float z = moveController->Vertical();
    Engine::Vec3 direction{x, 0, z};
    if (animator) animator->SetBool("Run", glm::length(direction) > Engine::kNormalizeEpsilon);

    // The threshold is measured against the world's forward axis, not the hero's facing.
    float angle = Engine::Angle(Engine::Vectors::Forward, direction);
    // An angle of exactly 0 passes so that input straight along world z can still turn a hero who
    // faces elsewhere; at 0.5 degrees the facing stays as it is, though the hero still walks.
    if (angle > kTurnThresholdDegrees || angle == 0) {
        Engine::Transform& body = GetTransform();
        // The turn is capped per step: with speedRotation 1, a half turn of about 3.14 radians
        // takes four steps.
        Engine::Vec3 forward = Engine::RotateTowards(body.Forward(), direction, speedRotation, 0);
        body.SetRotation(Engine::LookRotation(forward, Engine::Vectors::Up));
    }

    // The axes are not normalized, so a smaller deflection walks slower: x = 0.5 at speed 4 gives
    // 2 units per second.
    if (characterController) characterController->SimpleMove({x * speed, 0, z * speed});
}

} // namespace Player
