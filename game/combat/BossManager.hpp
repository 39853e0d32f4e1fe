#pragma once
// Lists the bosses of the scene for the hero's target search.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

class BossManager : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> bosses;

    static void Describe(Engine::TypeBuilder<BossManager>& type);
};
