/*
 * Checks a building that shows one of several stages at a time, and the relay that lets another
 * object advance it. MakeBuilding creates the stage objects and hands them to the manager, and
 * Shown reads back which are active. The manager keeps a counter apart from the stage on display,
 * so tests check both: the display is clamped to the list, the counter is not.
 */
#include "game/trade/BuildStage.hpp"
#include "game/trade/ManagerStagesBuilding.hpp"

#include "tests/game/trade/TradeTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using Game::BuildingSystem::BuildStage;
using Game::BuildingSystem::ManagerStagesBuilding;
using ::testing::ElementsAre;
using namespace TradeTest;

namespace {

struct StagesFixture : TradeWorld {
    // Kept in index order, so position i in Shown is stage i. The world owns the objects.
    std::vector<Engine::GameObject*> stages;
    ManagerStagesBuilding* manager = nullptr;

    ManagerStagesBuilding& MakeBuilding(int stageCount, int startStage) {
        // Holds back the manager's waking until its fields are set. The start stage is applied
        // when the scope closes, so tests can read Shown without running a frame.
        Engine::World::ConstructionScope scope(world);
        Engine::GameObject& building = world.CreateGameObject("Building");
        std::vector<Engine::Ref<Engine::GameObject>> refs;
        for (int i = 0; i < stageCount; ++i) {
            stages.push_back(&world.CreateGameObject("Stage" + std::to_string(i), building.GetTransform()));
            refs.emplace_back(stages.back());
        }
        manager = &building.AddComponent<ManagerStagesBuilding>();
        SetField(*manager, "stages", refs);
        SetField(*manager, "StartStage", std::int32_t{startStage});
        return *manager;
    }
    // Which stages are shown, as 0/1 per stage.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (auto* stage : stages) shown.push_back(stage->ActiveSelf() ? 1 : 0);
        return shown;
    }
};

TEST_F(StagesFixture, ThreeCallsOfNextStageShowStagesOneTwoTwoAndAFourthChangesNothing) {
    MakeBuilding(3, 0);
    EXPECT_THAT(Shown(), ElementsAre(1, 0, 0));
    manager->NextStage();
    EXPECT_THAT(Shown(), ElementsAre(0, 1, 0));
    manager->NextStage();
    EXPECT_THAT(Shown(), ElementsAre(0, 0, 1));
    // The counter goes from 2 to 3 while the display stays on index 2. At 3, the stage count, the
    // next call is ignored.
    manager->NextStage();
    EXPECT_THAT(Shown(), ElementsAre(0, 0, 1));
    EXPECT_EQ(manager->CurrentStage(), 3) << "the counter reaches one past the last index";
    manager->NextStage();
    EXPECT_EQ(manager->CurrentStage(), 3);
    EXPECT_THAT(Shown(), ElementsAre(0, 0, 1));
}

TEST_F(StagesFixture, AStartStagePastTheLastShowsTheLastAndNextStageThenDoesNothing) {
    // With three stages, start stage 5 displays index 2, but the counter keeps 5 and so is already
    // past the end.
    MakeBuilding(3, 5);
    EXPECT_THAT(Shown(), ElementsAre(0, 0, 1));
    manager->NextStage();
    EXPECT_EQ(manager->CurrentStage(), 5);
    EXPECT_THAT(Shown(), ElementsAre(0, 0, 1));
}

TEST_F(StagesFixture, ChooseStageClampsAndLeavesTheCounter) {
    MakeBuilding(3, 1);
    manager->ChooseStage(-1);
    EXPECT_THAT(Shown(), ElementsAre(1, 0, 0));
    EXPECT_EQ(manager->CurrentStage(), 1);
    manager->ChooseStage(7);
    EXPECT_THAT(Shown(), ElementsAre(0, 0, 1));
    // Index 2 would be displayed either way, so the counter is what tells: 1 + 1 = 2, where
    // stepping from the displayed stage would give 3.
    manager->NextStage();
    EXPECT_THAT(Shown(), ElementsAre(0, 0, 1)) << "stepped from the counter (1), not from the stage shown";
    EXPECT_EQ(manager->CurrentStage(), 2);
}

TEST_F(StagesFixture, ABuildingWithoutStagesIsReportedAndIgnoresCalls) {
    // Must exist before the building is made, so that a report raised while it wakes is captured.
    Engine::ScopedLogCapture log;
    MakeBuilding(0, 0);
    manager->NextStage();
    manager->ChooseStage(1);
    EXPECT_TRUE(log.Contains("ManagerStagesBuilding at Building: no stages; nothing is shown"));
}

TEST_F(StagesFixture, BuildStageRelaysToItsListeners) {
    MakeBuilding(3, 0);
    auto& relay = world.CreateGameObject("Pad").AddComponent<BuildStage>();
    // The relay knows nothing of the building; the listener makes the link, as a scene binding
    // would.
    relay.ChooseStageBuildingEvent.AddListener([this] { manager->NextStage(); });
    relay.Invoke();
    EXPECT_THAT(Shown(), ElementsAre(0, 1, 0));
}

} // namespace
