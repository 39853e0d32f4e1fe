#pragma once
// A weapon generator and the spot the tutorial points at to send the hero there.
#include "engine/core/GameObject.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Items {
class Generator;
}

struct GeneratorAndPoint {
    Engine::Ref<Items::Generator> generator; // its typeItems says which enemies it serves
    Engine::Ref<Engine::GameObject> point;   // where the hero goes to fetch its weapons

    static void Describe(Engine::TypeBuilder<GeneratorAndPoint>& type);
};
