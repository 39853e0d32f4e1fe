#include "game/player/PlayerMovement.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/animation/MultiAimConstraint.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "game/combat/PlayerDamage.hpp"
#include "game/player/FloatingJoystick.hpp"
#include "game/player/PlayerStatsConfig.hpp"

namespace Player {

void PlayerMovement::Describe(Engine::TypeBuilder<PlayerMovement>& type) {
    type.Field("Config", &PlayerMovement::Config)
        .Field("multiAimConstrain", &PlayerMovement::multiAimConstrain)
        .Field("AimSourse", &PlayerMovement::AimSourse)
        .Field("AimPoint", &PlayerMovement::AimPoint)
        .Field("AimRotator", &PlayerMovement::AimRotator)
        .Field("AimingSpeed", &PlayerMovement::AimingSpeed)
        .Field("BodyRotationSpeed", &PlayerMovement::BodyRotationSpeed)
        .Field("dir", &PlayerMovement::dir)
        .Field("idleMoveDirection", &PlayerMovement::idleMoveDirection)
        .Field("_homeAimPointPosition", &PlayerMovement::_homeAimPointPosition)
        .Field("summaryMoveAxis", &PlayerMovement::summaryMoveAxis)
        .Field("forwardAnimationAxis", &PlayerMovement::forwardAnimationAxis)
        .Field("rightAnimationAxis", &PlayerMovement::rightAnimationAxis)
        .Field("interpolatedMoveAxis", &PlayerMovement::interpolatedMoveAxis)
        .Field("controlJoystick", &PlayerMovement::controlJoystick)
        .Field("_forward", &PlayerMovement::_forward)
        .Field("characterController", &PlayerMovement::characterController)
        .Field("animator", &PlayerMovement::animator);
}

namespace {
// The aim fades in and out at this rate per second.
constexpr float kAimWeightRate = 3;
// How far ahead of the rotator the aim point stands.
constexpr float kAimPointDistance = 10;
// Rate of the move direction's smoothing per second.
constexpr float kMoveSmoothing = 10;

// How far a push straight against the facing is turned so the body starts to turn.
constexpr float kUnstickDegrees = 5;

Engine::Vec3 Flat(const Engine::Vec3& v) { return {v.x, 0, v.z}; }

// Whether two ground vectors point in exactly opposite directions.
bool IsOpposite(const Engine::Vec3& a, const Engine::Vec3& b) {
    Engine::Vec3 ua = Engine::Normalized(a);
    Engine::Vec3 ub = Engine::Normalized(b);
    return ua != Engine::Vec3(0) && ub != Engine::Vec3(0) && glm::dot(ua, ub) < -0.99999f;
}
} // namespace

void PlayerMovement::Awake() {
    instanse_ = this;
    if (!characterController) characterController = GetGameObject().GetComponent<Engine::CharacterController>();
    if (AimPoint) _homeAimPointPosition = AimPoint->GetTransform().LocalPosition();
}

void PlayerMovement::Update() {
    Hunt();
    Move();
}

Engine::GameObject* PlayerMovement::CurrentTarget() const {
    if (!AimSourse) return nullptr;
    Engine::GameObject* target = AimSourse->CurrentTarget.Get();
    return target && !target->IsDestroyPending() ? target : nullptr;
}

float PlayerMovement::HorizontalAxis() const { return controlJoystick ? controlJoystick->HorizontalAxis() : 0; }

float PlayerMovement::VerticalAxis() const { return controlJoystick ? controlJoystick->VerticalAxis() : 0; }

void PlayerMovement::Hunt() {
    float dt = GetWorld().GetTime().DeltaTime();
    if (Engine::GameObject* target = CurrentTarget()) HuntTarget(target->GetTransform().Position(), dt);
    else HuntFree(dt);
}

void PlayerMovement::HuntTarget(const Engine::Vec3& targetPosition, float dt) {
    Engine::Transform& body = GetTransform();

    // Turn the heading by a share of the angle left, so the body eases onto the target.
    dir = Engine::Vec3(0);
    Engine::Vec3 toTarget = Engine::Normalized(targetPosition - body.Position());
    float angle = Engine::SignedAngle(Engine::Normalized(Flat(body.Forward())), Engine::Normalized(Flat(toTarget)),
                                      Engine::Vectors::Up);
    dir.y = angle * dt * BodyRotationSpeed;
    body.SetEulerAngles(body.EulerAngles() + dir);

    // The aim fades in while the target is ahead of the bone, out while it is behind.
    if (multiAimConstrain) {
        Engine::GameObject* bone = multiAimConstrain->ConstrainedObject();
        Engine::Vec3 bonePosition = bone ? bone->GetTransform().Position() : body.Position();
        float facing = glm::dot(body.Forward(), Engine::Normalized(targetPosition - bonePosition));
        multiAimConstrain->SetWeight(multiAimConstrain->GetWeight() + facing * dt * kAimWeightRate);
    }

    if (!AimRotator) return;
    Engine::Transform& rotator = AimRotator->GetTransform();
    Engine::Vec3 wanted = Engine::Normalized(targetPosition - rotator.Position());
    rotator.SetForward(Engine::LerpUnclamped(rotator.Forward(), wanted, AimingSpeed * dt));
    if (AimPoint)
        AimPoint->GetTransform().SetLocalPosition(
            rotator.LocalPosition() + kAimPointDistance * body.InverseTransformDirection(rotator.Forward()));
}

void PlayerMovement::HuntFree(float dt) {
    if (multiAimConstrain) multiAimConstrain->SetWeight(multiAimConstrain->GetWeight() - kAimWeightRate * dt);
    idleMoveDirection.x = HorizontalAxis();
    idleMoveDirection.z = VerticalAxis();
    // The turn grows while the stick is held and runs out briefly after release.
    dir = Engine::MoveTowards(dir, idleMoveDirection, BodyRotationSpeed * dt);
    RotateForward(dir);
    if (AimPoint) {
        Engine::Transform& aim = AimPoint->GetTransform();
        aim.SetLocalPosition(Engine::Lerp(aim.LocalPosition(), _homeAimPointPosition, AimingSpeed * dt));
    }
}

void PlayerMovement::RotateForward(const Engine::Vec3& direction) {
    Engine::Transform& body = GetTransform();
    Engine::Vec3 forward = body.Forward();
    // A push exactly against the facing would sum to a shorter (or zero) forward on
    // the same line, and the hero would walk backwards for good: such a push is
    // turned a little about world up, so the body turns round to its right.
    Engine::Vec3 push = Flat(direction);
    if (IsOpposite(Flat(forward), push)) push = Engine::AngleAxis(-kUnstickDegrees, Engine::Vectors::Up) * push;
    _forward = {forward.x + push.x, forward.y, forward.z + push.z};
    body.SetForward(_forward);
}

void PlayerMovement::Move() {
    Engine::Transform& body = GetTransform();
    float dt = GetWorld().GetTime().DeltaTime();

    // Any deflection walks at full speed: the stick sets only the direction.
    summaryMoveAxis = Engine::Normalized(Engine::Vec3(HorizontalAxis(), 0, VerticalAxis()));
    interpolatedMoveAxis = Engine::Lerp(interpolatedMoveAxis, summaryMoveAxis, dt * kMoveSmoothing);

    PlayerStatsConfig::Stat stat = Config ? Config->CurrentStat() : PlayerStatsConfig::Stat{0, 0};
    if (characterController) characterController->Move(interpolatedMoveAxis * dt * stat.speed);

    Engine::Vec3 animated = interpolatedMoveAxis * stat.animationSpeed;
    forwardAnimationAxis = glm::dot(body.Forward(), animated);
    rightAnimationAxis = glm::dot(body.Right(), animated);
    if (animator) {
        animator->SetFloat("Vertical", forwardAnimationAxis);
        animator->SetFloat("Horizontal", rightAnimationAxis);
    }
}

} // namespace Player
