#pragma once
// A relay for building stages: Invoke raises ChooseStageBuildingEvent, so
// buttons, animation events and trade steps can drive a stage manager.
#include "engine/core/Component.hpp"
#include "engine/scene/Event.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Game::BuildingSystem {

class BuildStage : public Engine::Behaviour {
public:
    Engine::Event<> ChooseStageBuildingEvent;

    void Invoke() { ChooseStageBuildingEvent.Invoke(); }

    static void Describe(Engine::TypeBuilder<BuildStage>& type);
};

} // namespace Game::BuildingSystem
