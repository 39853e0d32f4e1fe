#pragma once
// A camp building that grows in stages: one object per stage, exactly one
// shown. It starts at StartStage (nothing of it is saved) and steps forward
// on NextStage, which trade steps and pads call.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

#include <cstdint>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Game::BuildingSystem {

// The current stage (ManagerStagesBuilding.Data); a record, but never saved.
struct ManagerStagesBuildingData {
    std::int32_t currentStageBuilding = 0;
    static void Describe(Engine::TypeBuilder<ManagerStagesBuildingData>& type);
};

class ManagerStagesBuilding : public Engine::Behaviour {
public:
    using Data = ManagerStagesBuildingData;

    // Shows StartStage.
    void Awake() override;
    // Shows `stage`, clamped to the stages there are, and hides the others;
    // the current stage does not change.
    void ChooseStage(int stage);
    // Moves the current stage on by one, up to one past the last index (the
    // last stage stays shown); does nothing after that.
    void NextStage();

    std::int32_t CurrentStage() const { return _Data.currentStageBuilding; }

    static void Describe(Engine::TypeBuilder<ManagerStagesBuilding>& type);

private:
    std::vector<Engine::Ref<Engine::GameObject>> stages;
    std::int32_t StartStage = 0;
    Data _Data;
};

} // namespace Game::BuildingSystem
