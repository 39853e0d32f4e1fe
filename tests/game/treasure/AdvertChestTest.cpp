/*
 * Plays the advert chest's whole course: the spawn timer places it in the area, the hero's touch
 * swaps it for the panel, and the panel pays a reward or is closed. A test first calls Make to
 * build the scene, then lets frames pass until the chest stands, and only then sends contacts by
 * hand through Touch. Chest and panel controls both refer to one manager, which holds the cash the
 * tests read. Time passes only through stepped frames, so the waits are chosen to fall just before
 * or just after a timer's end.
 */
#include "game/treasure/ADSChestManager.hpp"
#include "game/treasure/AdvertPanel.hpp"
#include "game/treasure/ChestADS.hpp"

#include "tests/game/trade/TradeTestSupport.hpp"

#include "game/level/AppController.hpp"
#include "game/player/PlayerMovement.hpp"

#include "engine/platform/AdvertService.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using ADS::ADSChestManager;
using ADS::AdvertPanel;
using ADS::ChestADS;
using namespace TradeTest;

namespace {

// The advert chest's area (centre (12, 0, 2), 4 x 6), the chest, the panel
// with its controls, a hero and an analytics controller that counts offers.
struct AdvertChestFixture : TradeWorld {
    // These pointers stay null until Make fills them, so a test calls Make before it uses anything
    // here.
    ADSChestManager* manager = nullptr;
    Engine::GameObject* chest = nullptr;
    Engine::GameObject* panel = nullptr;
    AdvertPanel* controls = nullptr;
    Engine::Button* watch = nullptr;
    Engine::GameObject* countdown = nullptr;
    Engine::Text* countdownText = nullptr;
    Engine::GameObject* hero = nullptr;
    Player::PlayerMovement* movement = nullptr;
    AppController* controller = nullptr;

    // The instance is static and outlives this fixture's world, so it is cleared here; otherwise
    // the next test would start with what this one left in it.
    ~AdvertChestFixture() override { AppController::instance.Reset(); }

    void Make(bool firstLevel, int timeBeforeSpawn = 1) {
        // The scope lasts to the end of Make, so it covers both the adding of components and the
        // SetField calls that complete them.
        Engine::World::ConstructionScope scope(world);
        // Woken for its counters only: its Start (analytics, settings) does not run here.
        controller = &world.CreateGameObject("AppController").AddComponent<AppController>();
        controller->SetEnabled(false);
        hero = &world.CreateGameObject("Hero");
        hero->SetTag("Player");
        movement = &hero->AddComponent<Player::PlayerMovement>();
        Engine::GameObject& area = world.CreateGameObject("Area");
        area.GetTransform().SetPosition({12, 0, 2});
        // Scales 4 and 6 around x = 12 and z = 2 give x from 10 to 14 and z from -1 to 5, the
        // bounds the placement test checks.
        area.GetTransform().SetLocalScale({4, 1, 6});
        chest = &world.CreateGameObject("Chest");
        // Starts inactive, so that ActiveSelf tells whether the manager has placed it.
        chest->SetActive(false);
        panel = &world.CreateGameObject("Panel");
        panel->SetActive(false);
        manager = &world.CreateGameObject("AdvertChests").AddComponent<ADSChestManager>();
        SetField(*manager, "area", Engine::Ref<Engine::GameObject>(&area));
        SetField(*manager, "chest", Engine::Ref<Engine::GameObject>(chest));
        SetField(*manager, "panelUI", Engine::Ref<Engine::GameObject>(panel));
        SetField(*manager, "cash", Engine::Ref<Cash>(&cash));
        SetField(*manager, "yPositionSpawn", 0.5f);
        // One reward. Two rewards make 300, which tells a single payment from a double one.
        SetField(*manager, "coins", std::int32_t{150});
        SetField(*manager, "timeBeforeSpawn", std::int32_t{timeBeforeSpawn});
        SetField(*manager, "firstLevel", firstLevel);
        auto& onChest = chest->AddComponent<ChestADS>();
        SetField(onChest, "manager", Engine::Ref<ADSChestManager>(manager));

        // Button and countdown hang below the panel, so they are hidden and destroyed together
        // with it.
        watch = &world.CreateGameObject("Watch", panel->GetTransform()).AddComponent<Engine::Button>();
        countdown = &world.CreateGameObject("Countdown", panel->GetTransform());
        countdown->SetActive(false);
        countdownText = &world.CreateGameObject("Seconds", countdown->GetTransform()).AddComponent<Engine::Text>();
        controls = &panel->AddComponent<AdvertPanel>();
        SetField(*controls, "manager", Engine::Ref<ADSChestManager>(manager));
        SetField(*controls, "watchButton", Engine::Ref<Engine::Button>(watch));
        SetField(*controls, "countdownScreen", Engine::Ref<Engine::GameObject>(countdown));
        SetField(*controls, "countdownText", Engine::Ref<Engine::Text>(countdownText));
    }
    // The added half rounds to the nearest frame: 0.9 / 0.02 may come out just below 45, and a
    // plain cast would then lose a frame.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }
    // Calls the trigger handler directly, so neither side needs a collider or a real overlap.
    void Touch(Engine::GameObject& who) { chest->GetComponent<ChestADS>()->OnTriggerEnter(who); }
};

TEST_F(AdvertChestFixture, WithoutFirstLevelAndWithoutStartSpawnTheChestIsNeverPlaced) {
    Make(false);
    // Five times the spawn time of 1 s, so a timer running by mistake would have shown itself.
    Seconds(5);
    EXPECT_FALSE(chest->ActiveSelf());
}

TEST_F(AdvertChestFixture, TheChestMovesToANewSpotInsideTheAreaEverySecond) {
    Make(true);
    // Stops just short of the first placement. The samples below then fall at 1.9, 2.9, 3.9 and
    // 4.9 s, with one new placement before each.
    Seconds(0.9);
    EXPECT_FALSE(chest->ActiveSelf());
    std::set<std::pair<float, float>> spots;
    for (int second = 0; second < 4; ++second) {
        Seconds(1);
        ASSERT_TRUE(chest->ActiveSelf());
        Engine::Vec3 at = chest->GetTransform().Position();
        EXPECT_GE(at.x, 10);
        EXPECT_LE(at.x, 14);
        EXPECT_GE(at.z, -1);
        EXPECT_LE(at.z, 5);
        EXPECT_FLOAT_EQ(at.y, 0.5f);
        spots.insert({at.x, at.z});
    }
    // The set drops equal pairs, so a size of 4 means that no two samples found the chest on the
    // same spot.
    EXPECT_EQ(spots.size(), 4u);
}

TEST_F(AdvertChestFixture, StartSpawnBeginsPlacingWhenFirstLevelIsFalse) {
    Make(false, 2);
    Frame();
    manager->StartSpawn();
    // The delay counts from StartSpawn: 1.9 s is 95 frames and too early, and the next 10 frames
    // pass the 2 s mark.
    Seconds(1.9);
    EXPECT_FALSE(chest->ActiveSelf());
    Seconds(0.2);
    EXPECT_TRUE(chest->ActiveSelf());
}

TEST_F(AdvertChestFixture, TouchingTheChestCountsAnOfferOpensThePanelAndStopsTheHero) {
    Make(true);
    Seconds(1.1);
    Engine::GameObject& mercenary = world.CreateGameObject("Mercenary");
    mercenary.SetTag("Mercenary");
    // A mercenary's contact must leave both the chest and the count alone; only then does the
    // hero's touch show what it changes.
    Touch(mercenary);
    EXPECT_TRUE(chest->ActiveSelf());
    EXPECT_EQ(controller->viewADSCount, 0);

    Touch(*hero);
    EXPECT_FALSE(chest->ActiveSelf());
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(movement->IsEnabled());
    EXPECT_EQ(controller->viewADSCount, 1) << "counted whether or not an advert is watched";
}

TEST_F(AdvertChestFixture, ViewADSPaysEachTimeAndLeavesThePanelOpenUntilClosePanel) {
    Make(true);
    Seconds(1.1);
    Touch(*hero);
    // Called directly, without an advert being played, so each call pays its 150 at once: 0 + 150
    // + 150 = 300.
    manager->ViewADS();
    manager->ViewADS();
    EXPECT_EQ(cash.amount(), 300);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(movement->IsEnabled());
    manager->ClosePanel();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(movement->IsEnabled());
}

TEST_F(AdvertChestFixture, WatchPlaysACountdownWithTheButtonInactiveThenPaysOnce) {
    Make(true);
    Seconds(1.1);
    Touch(*hero);
    controls->Watch();
    EXPECT_FALSE(watch->Interactable());
    EXPECT_TRUE(countdown->ActiveSelf());
    Frame();
    EXPECT_EQ(countdownText->GetText(), "3");
    controls->Watch(); // pressed again while playing: nothing more
    // One frame of the advert has already passed, so waiting its full duration ends just beyond
    // it.
    Seconds(Engine::AdvertService::kDefaultDuration);
    EXPECT_EQ(cash.amount(), 150);
    EXPECT_TRUE(watch->Interactable());
    EXPECT_FALSE(countdown->ActiveSelf());
    EXPECT_TRUE(panel->ActiveSelf()) << "the reward does not close the panel";
    // Had the second press started or queued another advert, its reward would arrive in this time
    // and make 300.
    Seconds(5);
    EXPECT_EQ(cash.amount(), 150);
}

TEST_F(AdvertChestFixture, ClosingWhileTheAdvertPlaysPaysNothingAndFreesTheHero) {
    Make(true);
    Seconds(1.1);
    Touch(*hero);
    controls->Watch();
    Seconds(1);
    controls->Close();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(movement->IsEnabled());
    EXPECT_FALSE(world.System<Engine::AdvertService>().IsPlaying());
    // Long enough for the advert to have run out, so a reward still pending would show up as 150.
    Seconds(5);
    EXPECT_EQ(cash.amount(), 0);
}

TEST_F(AdvertChestFixture, APanelDestroyedWhileItsAdvertPlaysEndsTheAdvertAndIsNeverCalledBack) {
    Make(true);
    Seconds(1.1);
    Touch(*hero);
    controls->Watch();
    Seconds(1);
    // Here the panel goes without Close being called, so the advert has to end through the
    // destruction itself.
    world.Destroy(*panel);
    Frame();
    EXPECT_FALSE(world.System<Engine::AdvertService>().IsPlaying());
    Seconds(5);
    EXPECT_EQ(cash.amount(), 0);
}

} // namespace
