/*
 * Exposes the event and Invoke under text names, so scene data can bind a trigger to them.
 */
#include "game/trade/BuildStage.hpp"

#include "engine/scene/TypeBuilder.hpp"

namespace Game::BuildingSystem {

void BuildStage::Describe(Engine::TypeBuilder<BuildStage>& type) {
    type.Field("ChooseStageBuildingEvent", &BuildStage::ChooseStageBuildingEvent)
        .Operation("Invoke", &BuildStage::Invoke);
}

} // namespace Game::BuildingSystem
