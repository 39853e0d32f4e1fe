/*
 * Checks the cash store and the label that shows its amount. Tests of the store write, load or pay
 * into it and look at the amount, the announcement and its registration for saving. Tests of the
 * display have to step the world, because the display looks at the cash about every 0.2 s instead
 * of reacting to a write. A change therefore appears only at the next look, and the hook is raised
 * only when the amount differs from the one seen before.
 */
#include "game/treasure/Cash.hpp"
#include "game/treasure/CashDisplay.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/persistence/SaveManager.hpp"
#include "tests/support/GameTypes.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using TestSupport::SetGameField;

namespace {

// Ten such frames make one look of the display.
constexpr float kCashFrame = 0.02f;

struct CashFixture : ::testing::Test {
    Engine::World world;
    // The asset store of the world creates and holds the cash, so world must be declared before
    // this member, which is initialised from it.
    Cash& cash = world.System<Engine::AssetStore>().Create<Cash>("Cash");

    CashFixture() { world.CreateScene("Level"); }
    // The save manager keeps state for the whole process, which would otherwise reach into the
    // next test.
    ~CashFixture() override { Game::SaveLoadSystem::SaveManager::ResetProcessState(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(kCashFrame);
    }
};

struct DisplayFixture : CashFixture {
    Engine::Text* label = nullptr;
    CashDisplay* display = nullptr;
    int changes = 0;

    DisplayFixture() {
        Engine::GameObject& counter = world.CreateGameObject("Counter");
        label = &counter.AddComponent<Engine::Text>();
        // A text no amount can produce, so that the first look is noticed even when it shows 0.
        label->SetText("scene text");
        display = &counter.AddComponent<CashDisplay>();
        SetGameField(*display, "text", Engine::Ref<Engine::Text>(label));
        SetGameField(*display, "cash", Engine::Ref<Cash>(&cash));
        display->GoldChangedEvent.AddListener([this] { ++changes; });
    }
    // Frames until the label shows something else than it does now (at most 2 s); returns their count.
    int FramesUntilTheLabelChanges() {
        const std::string before = label->GetText();
        // Counting starts at 1, so a change in the first frame stepped gives 1; 100 frames of 0.02
        // s are the 2 s limit.
        for (int frame = 1; frame <= 100; ++frame) {
            Frames(1);
            if (label->GetText() != before) return frame;
        }
        return -1;
    }
};

} // namespace

TEST_F(CashFixture, ReadingAndWritingTheAmountBothMarkTheCashForSaving) {
    struct Case {
        const char* what;
        std::function<void(Cash&)> touch;
    };
    const Case cases[] = {
        {"a read of a cash never changed", [](Cash& c) { (void)c.amount(); }},
        {"a write", [](Cash& c) { c.amount(-5); }},
    };
    for (const Case& c : cases) {
        // Each case needs cleared state and a world of its own, or the registration made by the
        // first touch could stand in for the second.
        Game::SaveLoadSystem::SaveManager::ResetProcessState();
        Engine::World fresh;
        fresh.CreateScene("Level");
        Cash& store = fresh.System<Engine::AssetStore>().Create<Cash>("Cash");
        SetGameField(store, "ID", std::string("6b8e2f14-3c1d-4a57-9e0b-7d2c5a9f1e36"));
        auto& manager = fresh.CreateGameObject("SaveManager").AddComponent<Game::SaveLoadSystem::SaveManager>();
        // Creating the cash and the manager registers nothing, so the registration found below
        // comes from the touch.
        ASSERT_FALSE(manager.Registry().Contains(store));
        c.touch(store);
        EXPECT_TRUE(manager.Registry().Contains(store)) << c.what;
    }
}

TEST_F(CashFixture, TheAmountHasNoBoundsAndItsRecordIsTheAmountAlone) {
    cash.amount(250);
    EXPECT_EQ(cash.SaveData(), R"({"amount":250})");
    // Loading replaces the 250 and does not stop at zero.
    cash.LoadData(R"({"amount":-40})");
    EXPECT_EQ(cash.amount(), -40) << "the store takes a debt a caller made without checking";
    cash.amount(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(cash.amount(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(CashFixture, APaymentAddsItsCoinsStopsAtTheLargestAmountAlsoFromADebtAndIsAnnounced) {
    constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t before, coins, after;
    };
    // With 5 coins of room, a payment of 30 stops at the top. From -40, even the largest payment
    // fits and ends 40 below the top, so the limit must be applied to the sum and not to the
    // coins.
    for (const Case& c :
         {Case{100, 30, 130}, Case{kTop - 5, 30, kTop}, Case{-40, 30, -10}, Case{-40, kTop, kTop - 40}}) {
        // Written before the listener is added, so the list holds only what PayIn announces.
        cash.amount(c.before);
        std::vector<std::int32_t> announced;
        Engine::ListenerId listener = cash.PaidIn.AddListener([&](std::int32_t coins) { announced.push_back(coins); });
        cash.PayIn(c.coins, "a chest");
        // The listener refers to a vector that ends with this pass of the loop, so it has to go
        // before the next payment.
        cash.PaidIn.RemoveListener(listener);
        EXPECT_EQ(cash.amount(), c.after) << c.before << " + " << c.coins;
        // The announcement names the coins paid, not the coins that fitted: near the top it is
        // still 30, though the amount grew by 5.
        EXPECT_EQ(announced, std::vector<std::int32_t>{c.coins}) << c.before << " + " << c.coins;
    }
}

TEST_F(DisplayFixture, TheFirstLookComesAfterAFifthOfASecondAndRaisesNothingForZero) {
    int frames = FramesUntilTheLabelChanges();
    // The tolerance is one frame, so the first look may come at frame 9, 10 or 11.
    EXPECT_NEAR(frames * kCashFrame, 0.2f, kCashFrame + 1e-4f);
    EXPECT_EQ(label->GetText(), "0");
    // 0.6 s hold about three more looks, each finding the same 0.
    Frames(30);
    EXPECT_EQ(changes, 0);
}

TEST_F(DisplayFixture, ALoadedAmountIsShownAtTheFirstLookAndRaisesTheHookOnce) {
    cash.LoadData(R"({"amount":150})");
    FramesUntilTheLabelChanges();
    EXPECT_EQ(label->GetText(), "150");
    EXPECT_EQ(changes, 1);
    Frames(50);
    EXPECT_EQ(changes, 1) << "an amount that stays raises nothing at later looks";
}

TEST_F(DisplayFixture, ChangesWithinOneLookRaiseTheHookOnceAndAChangeUndoneRaisesNothing) {
    cash.amount(100);
    // Frame 15 lies between the looks near frames 10 and 20. The 130 is written and taken back by
    // frame 16, so neither look sees it.
    Frames(15); // the first look has seen 100
    ASSERT_EQ(label->GetText(), "100");
    ASSERT_EQ(changes, 1);

    cash.amount(130);
    Frames(1);
    cash.amount(100);
    Frames(12);
    EXPECT_EQ(changes, 1) << "100 -> 130 -> 100 between two looks";

    // Now at frame 28, both writes come before the look near frame 30, which finds only 120 and
    // counts one change from 100.
    cash.amount(110);
    Frames(1);
    cash.amount(120);
    Frames(12);
    EXPECT_EQ(label->GetText(), "120");
    EXPECT_EQ(changes, 2) << "two changes within one look";
}

TEST_F(DisplayFixture, ANegativeAmountShowsALeadingMinus) {
    cash.amount(-35);
    FramesUntilTheLabelChanges();
    EXPECT_EQ(label->GetText(), "-35");
    EXPECT_EQ(changes, 1);
}

TEST_F(DisplayFixture, AFasterTimeScaleShortensTheLookAndADisabledDisplayStopsLooking) {
    world.GetTime().SetTimeScale(2);
    int frames = FramesUntilTheLabelChanges();
    // At double speed a frame is worth 0.04 s, so the look is due after 5 frames; the sixth is
    // allowed for rounding.
    EXPECT_LE(frames, 6) << "0.2 s of game time in 0.1 s of frames";
    // Switching the object off ends the looks for good, so the 7 written meanwhile never reaches
    // the label.
    display->GetGameObject().SetActive(false);
    cash.amount(7);
    display->GetGameObject().SetActive(true);
    Frames(30);
    EXPECT_EQ(label->GetText(), "0") << "the looks are not restarted";
}
