/*
 * Keeps one of several stage objects active. Awake sets the current stage from StartStage,
 * NextStage raises it, and both leave the switching to ChooseStage, which never writes the current
 * stage itself.
 */
#include "game/trade/ManagerStagesBuilding.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <algorithm>

namespace Game::BuildingSystem {

void ManagerStagesBuildingData::Describe(Engine::TypeBuilder<ManagerStagesBuildingData>& type) {
    type.Field("currentStageBuilding", &ManagerStagesBuildingData::currentStageBuilding);
}

void ManagerStagesBuilding::Awake() {
    if (stages.empty())
        Engine::Log::Error("ManagerStagesBuilding at " + GetGameObject().Path() + ": no stages; nothing is shown");
    _Data.currentStageBuilding = StartStage;
    ChooseStage(_Data.currentStageBuilding);
}

void ManagerStagesBuilding::ChooseStage(int stage) {
    if (stages.empty()) return;
    // With three stages, 5 shows index 2 and -1 shows index 0.
    const int shown = std::clamp(stage, 0, static_cast<int>(stages.size()) - 1);
    // The chosen object goes on before the others go off. Each stage needs an object of its own:
    // one listed twice would be switched off again by the loop below.
    if (Engine::GameObject* object = stages[static_cast<std::size_t>(shown)].Get()) object->SetActive(true);
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (Engine::GameObject* object = stages[i].Get(); object && static_cast<int>(i) != shown)
            object->SetActive(false);
}

void ManagerStagesBuilding::NextStage() {
    // With three stages the count stops at 3, where the clamp still shows index 2; an empty list
    // returns here at once.
    if (_Data.currentStageBuilding >= static_cast<std::int64_t>(stages.size())) return;
    ++_Data.currentStageBuilding;
    ChooseStage(_Data.currentStageBuilding);
}

void ManagerStagesBuilding::Describe(Engine::TypeBuilder<ManagerStagesBuilding>& type) {
    type.Field("stages", &ManagerStagesBuilding::stages)
        .Field("StartStage", &ManagerStagesBuilding::StartStage)
        .Field("_Data", &ManagerStagesBuilding::_Data)
        .Operation("ChooseStage", &ManagerStagesBuilding::ChooseStage)
        .Operation("NextStage", &ManagerStagesBuilding::NextStage);
}

} // namespace Game::BuildingSystem
