#pragma once
// The hero's movement and aiming in play. Every frame the body turns (towards
// the attack target, or after the stick when there is none) and the hero walks
// in the stick's direction, driving the walking animation. The hero can thus
// strafe or back away while facing an enemy.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

class PlayerDamage;

namespace Engine {
template <class T> class TypeBuilder;
class Animator;
class MultiAimConstraint;
class CharacterController;
} // namespace Engine

namespace Game::ControlSystem {
class FloatingJoystick;
}

namespace Player {

class PlayerStatsConfig;

class PlayerMovement : public Engine::Behaviour {
public:
    static void Describe(Engine::TypeBuilder<PlayerMovement>& type);
    // The component created last (the shop and the advert panel switch it off and on).
    static PlayerMovement* Instanse() { return instanse_.Get(); }

    void Awake() override;
    void Update() override;

    // The stick direction last read without a target (x and z).
    Engine::Vec3 idleMoveDirection{0};

private:
    // Turns the body and the aim: towards the attack target, or after the stick.
    void Hunt();
    void HuntTarget(const Engine::Vec3& targetPosition, float dt);
    void HuntFree(float dt);
    // Walks in the smoothed stick direction and drives the walking animation.
    void Move();
    void RotateForward(const Engine::Vec3& direction);
    // The attack target's object, or none when there is no attack component or target.
    Engine::GameObject* CurrentTarget() const;
    float HorizontalAxis() const;
    float VerticalAxis() const;

    static inline Engine::Ref<PlayerMovement> instanse_;

    Engine::Ref<PlayerStatsConfig> Config;
    Engine::Ref<Engine::MultiAimConstraint> multiAimConstrain;
    Engine::Ref<PlayerDamage> AimSourse;
    Engine::Ref<Engine::GameObject> AimPoint;
    Engine::Ref<Engine::GameObject> AimRotator;
    float AimingSpeed = 1;       // aim interpolation rate per second
    float BodyRotationSpeed = 1; // per second: gain of the turn to a target, rate of the free turn
    Engine::Vec3 dir{0};
    Engine::Vec3 _homeAimPointPosition{0};
    Engine::Vec3 summaryMoveAxis{0};
    float forwardAnimationAxis = 0;
    float rightAnimationAxis = 0;
    Engine::Vec3 interpolatedMoveAxis{0};
    Engine::Ref<Game::ControlSystem::FloatingJoystick> controlJoystick;
    Engine::Vec3 _forward{0};
    Engine::Ref<Engine::CharacterController> characterController;
    Engine::Ref<Engine::Animator> animator;
};

} // namespace Player
