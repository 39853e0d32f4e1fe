#pragma once
// Lifts an enemy's model and its label by 1.5 units while it stands at the
// raised spawn point named exactly "SpawnPoint (2)", and lowers them again
// when the enemy is switched off.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Enemy {

class UpEnemy : public Engine::Behaviour {
public:
    static constexpr const char* kRaisedSpawnPoint = "SpawnPoint (2)";
    static constexpr float kLift = 1.5f;

    void OnEnable() override;
    void OnDisable() override;

    bool Lifted() const { return check; }

    static void Describe(Engine::TypeBuilder<UpEnemy>& type);

private:
    void Lift(float height);

    Engine::Vec3 position{0};                  // not used
    Engine::Ref<Engine::GameObject> meshEnemy; // the enemy's model
    Engine::Ref<Engine::GameObject> canvas;    // the label above it (hit points, kind icon)
    Engine::Vec3 startPositionMesh{0};         // not used
    Engine::Vec3 startPositionCanvas{0};       // not used
    bool check = false;                        // lifted now
};

} // namespace Enemy
