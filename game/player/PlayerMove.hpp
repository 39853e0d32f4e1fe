#pragma once
// The simpler way of steering the hero: once per physics step it reads the drag
// controller, turns the hero towards the direction, walks it with gravity and
// drives the "Run" flag. It follows the stats table while enabled, and holds
// the developer keys R (time scale 3) and P (time scale 1).
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/scene/EventBase.hpp"

#include <string>

namespace Engine {
template <class T> class TypeBuilder;
class Animator;
class CharacterController;
} // namespace Engine

namespace Player {

class PlayerMoveController;
class PlayerStatsConfig;

class PlayerMove : public Engine::Behaviour {
public:
    static void Describe(Engine::TypeBuilder<PlayerMove>& type);
    // The component created last; enemies without a hero reference take its object as the hero.
    static PlayerMove* instance() { return instance_.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // Sets the animator trigger of that name (bound in scene data).
    void AnimatonAttack(std::string nameTriger);

    bool canMove = true; // false: the hero stands still

private:
    void ApplyStats();

    Engine::Ref<PlayerStatsConfig> Config;
    static inline Engine::Ref<PlayerMove> instance_;
    float speed = 1;         // world units per second
    float speedRotation = 1; // largest turn per physics step, in radians
    Engine::Ref<PlayerMoveController> moveController;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::CharacterController> characterController;
    Engine::ListenerId statsListener_;
};

} // namespace Player
