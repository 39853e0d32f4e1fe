// The shipped level, run headless with a finger on the screen: with cash from
// the developer key Q the hero walks onto the watchtower's build pad once or
// twice, the game is paused and quit, and a new run on the same data folder
// shows the stage that was paid for, keeps the fallen trees of the forest
// barrier cleared, and offers the next stage at its own price.
#include "tests/scenarios/LevelRun.hpp"

#include "engine/ui/TextMesh.hpp"
#include "game/trade/ManagerStagesBuilding.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using ScenarioTest::LevelRun;

constexpr std::array<const char*, 3> kStages = {"WatchtowerFoundation", "WatchtowerFrame", "Watchtower"};

struct WatchtowerRun : LevelRun {
    using LevelRun::LevelRun;

    // The index of the one stage object shown, or -1 when not exactly one is.
    int ShownStage() {
        int shown = -1;
        for (std::size_t i = 0; i < kStages.size(); ++i) {
            if (!At(kStages[i]).ActiveSelf()) continue;
            if (shown != -1) return -1;
            shown = static_cast<int>(i);
        }
        return shown;
    }
    int CountedStage() {
        return At("Building").GetComponent<Game::BuildingSystem::ManagerStagesBuilding>()->CurrentStage();
    }
    std::string PadPrice() { return At("BuildPadSign").GetComponent<Engine::TextMesh>()->GetText(); }
    void WalkTo(Engine::Vec3 place) {
        DragHero({place}, [&] { return Flat(HeroPosition(), place) <= 0.4f; });
        Seconds(0.3f);
    }
    // Onto the build pad and a few steps back off it: one purchase.
    void StepOnThePad() {
        const Engine::Vec3 pad = At("BuildPad").GetTransform().Position();
        WalkTo(pad);
        WalkTo(pad + Engine::Vec3(0, 0, -3));
    }
};

struct Case {
    int bought;
    const char* priceOnOffer; // on the pad's sign after the restart; none when sold out
};

} // namespace

TEST(Watchtower, AfterARestartTheStagePaidForShowsTheBarrierStaysClearedAndTheNextStageIsOfferedAtItsPrice) {
    for (const Case& c : {Case{1, "500"}, Case{2, nullptr}}) {
        SCOPED_TRACE("stages bought: " + std::to_string(c.bought));
        TestSupport::TempFolder folder;
        std::int32_t cashSaved = 0;
        {
            WatchtowerRun run(folder);
            ASSERT_FALSE(run.session.Start().has_value());
            run.Seconds(0.5f);
            EXPECT_EQ(run.ShownStage(), 0);
            EXPECT_EQ(run.PadPrice(), "100");
            run.Press(Engine::KeyCode::Q);
            for (int i = 0; i < c.bought; ++i) run.StepOnThePad();
            ASSERT_EQ(run.ShownStage(), c.bought) << "each step on the pad builds one stage";
            ASSERT_FALSE(run.At("Barrier").ActiveSelf()) << "the first stage clears the barrier";
            cashSaved = run.Gold().amount();
            ScenarioTest::Pause(run); // saves
            ASSERT_FALSE(run.session.Quit().has_value());
        }
        WatchtowerRun again(folder);
        ASSERT_FALSE(again.session.Start().has_value());
        again.Seconds(0.5f);
        EXPECT_EQ(again.Gold().amount(), cashSaved);
        EXPECT_EQ(again.ShownStage(), c.bought) << "the stage paid for is the one shown";
        EXPECT_EQ(again.CountedStage(), c.bought);
        EXPECT_FALSE(again.At("Barrier").ActiveSelf()) << "the barrier stays cleared";
        if (!c.priceOnOffer) {
            EXPECT_FALSE(again.At("BuildPad").ActiveSelf()) << "a finished watchtower sells nothing more";
            continue;
        }
        ASSERT_TRUE(again.At("BuildPad").ActiveSelf());
        EXPECT_EQ(again.PadPrice(), c.priceOnOffer);
        // The next purchase builds the next stage, not the one already paid for.
        again.StepOnThePad();
        EXPECT_EQ(again.ShownStage(), c.bought + 1);
        EXPECT_EQ(again.Gold().amount(), cashSaved - std::stoi(c.priceOnOffer));
    }
}
