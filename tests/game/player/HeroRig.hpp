/*
 * Builds a complete world in the constructor's initialiser list, then steps it once so that tests
 * start from a settled state. A test picks a target or holds the stick, advances with Frames, and
 * reads the outcome from the body's transform, the smoothed axis or the animator's floats. Members
 * are built in declaration order, and that order matters: the stick creates the scene, the hero
 * must exist before its children, and the movement comes last because it refers to almost
 * everything before it.
 */
#pragma once
// The hero as a level holds it, for the movement tests and benchmarks: stats,
// the stick, the attack component with its target, and the aim rig (a spine
// bone, the aim rotator and the aim point).
#include "engine/animation/MultiAimConstraint.hpp"
#include "engine/physics/CharacterController.hpp"
#include "game/combat/PlayerDamage.hpp"
#include "game/player/PlayerMovement.hpp"
#include "tests/game/player/JoystickRig.hpp"

namespace PlayerTest {

// The stat goes into the stats table, while the two speeds are written straight into the
// movement's fields.
struct HeroOptions {
    Player::PlayerStatsConfig::Stat stat{5, 2};
    float aimingSpeed = 1;
    float bodyRotationSpeed = 1;
};

struct HeroRig {
    Engine::World world;
    JoystickRig stick{world};
    Player::PlayerStatsConfig& stats;
    Engine::GameObject& hero;
    Engine::GameObject& spine;
    Engine::GameObject& aimRotator;
    Engine::GameObject& aimPoint;
    Engine::Animator& animator;
    Engine::MultiAimConstraint& aim;
    PlayerDamage& attack;
    Player::PlayerMovement& movement;
    // Null until the first call of Target.
    Engine::GameObject* target = nullptr;

    static constexpr float kFrame = 1.0f / 60;
    // Relative to the hero: ten units ahead, at the height of the aim rotator.
    static constexpr Engine::Vec3 kAimHome{0, 1.5f, 10};

    explicit HeroRig(HeroOptions options = {})
        : stats(AddStats(world, options.stat)), hero(world.CreateGameObject("Hero")),
          spine(Child("Spine", {0, 1.2f, 0})), aimRotator(Child("AimRotator", {0, 1.5f, 0})),
          aimPoint(Child("AimPoint", kAimHome)), animator(AddHeroAnimator(hero)),
          aim(hero.AddComponent<Engine::MultiAimConstraint>()), attack(hero.AddComponent<PlayerDamage>()),
          movement(AddMovement(options)) {
        aim.SetConstrainedObject(&spine);
        aim.SetSourceObject(&aimPoint);
        // The constraint starts without influence, so a weight seen later was set after
        // construction.
        aim.SetWeight(0);
        attack.SetEnabled(false); // the tests choose the target; no view pass clears it
        world.Step(kFrame);       // the stick's first frame hides its body
    }

    Engine::GameObject& Child(const char* name, Engine::Vec3 localPosition) {
        Engine::GameObject& child = world.CreateGameObject(name, hero.GetTransform());
        child.GetTransform().SetLocalPosition(localPosition);
        return child;
    }
    Player::PlayerMovement& AddMovement(const HeroOptions& options) {
        // The hero is inactive while the references are filled in, so the movement is activated
        // with its fields already set.
        hero.SetActive(false);
        hero.AddComponent<Engine::CharacterController>();
        auto& component = hero.AddComponent<Player::PlayerMovement>();
        SetField(component, "Config", Engine::Ref<Player::PlayerStatsConfig>(stats));
        SetField(component, "multiAimConstrain", Engine::Ref<Engine::MultiAimConstraint>(aim));
        SetField(component, "AimSourse", Engine::Ref<PlayerDamage>(attack));
        SetField(component, "AimPoint", Engine::Ref<Engine::GameObject>(aimPoint));
        SetField(component, "AimRotator", Engine::Ref<Engine::GameObject>(aimRotator));
        SetField(component, "AimingSpeed", options.aimingSpeed);
        SetField(component, "BodyRotationSpeed", options.bodyRotationSpeed);
        SetField(component, "controlJoystick", Engine::Ref<Game::ControlSystem::FloatingJoystick>(stick.joystick));
        SetField(component, "animator", Engine::Ref<Engine::Animator>(animator));
        hero.SetActive(true);
        return component;
    }
    // One enemy is created on first use and then moved, so repeated calls change the target's
    // place and not its identity. The position is in world space, unlike the one given to Child.
    void Target(Engine::Vec3 position) {
        if (!target) target = &world.CreateGameObject("Enemy");
        target->GetTransform().SetPosition(position);
        attack.CurrentTarget = target;
    }
    void Frames(int count, float dt = kFrame) { StepFrames(world, count, dt); }
    Engine::Transform& Body() { return hero.GetTransform(); }
    // Reads the movement's inner field by name, so renaming the field there means changing it
    // here.
    Engine::Vec3 Smoothed() { return GetField<Engine::Vec3>(movement, "interpolatedMoveAxis"); }
    float Vertical() const { return animator.GetFloat("Vertical"); }
    float Horizontal() const { return animator.GetFloat("Horizontal"); }
};

} // namespace PlayerTest
