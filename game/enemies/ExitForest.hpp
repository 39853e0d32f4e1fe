#pragma once
// Sits on an object that blocks a way out of the forest. When the object is
// switched off (the way is opened), every enemy of one group becomes
// reachable again for mercenaries.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

#include <cstdint>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Enemy {

class EnemyHealth;
class EnemyManager;

class ExitForest : public Engine::Behaviour {
public:
    void OnDisable() override;

    static void Describe(Engine::TypeBuilder<ExitForest>& type);

private:
    std::vector<Engine::Ref<EnemyHealth>> enemy; // not used
    Engine::Ref<EnemyManager> enemyManager;      // the manager of the group
    std::int32_t countEnemygroup = 0;            // the group's place in the manager's groups
};

} // namespace Enemy
