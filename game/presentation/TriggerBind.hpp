#pragma once
// Relays trigger contacts of objects with one tag to two hooks, so that scene
// data can react to the hero (or a mercenary) stepping on a pad.
#include "engine/core/Component.hpp"
#include "engine/scene/Event.hpp"

#include <string>

namespace Engine {
template <class T> class TypeBuilder;
}

class TriggerBind : public Engine::Behaviour {
public:
    void OnTriggerEnter(Engine::GameObject& other) override;
    void OnTriggerExit(Engine::GameObject& other) override;

    static void Describe(Engine::TypeBuilder<TriggerBind>& type);

private:
    Engine::Event<> TriggerEnterCallbacks;
    Engine::Event<> TrigggerExitCallbacks;
    std::string RequiredTag; // compared exactly, case included
};
