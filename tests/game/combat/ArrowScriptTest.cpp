#include "game/combat/ArrowScript.hpp"

#include "../items/ItemTestSupport.hpp"

#include "game/items/Inventory.hpp"
#include "game/mercenaries/MercenaryScript.hpp"

#include <gtest/gtest.h>

using Items::TypeItems;
using namespace ItemTest;

namespace {

struct FlightFixture : ::testing::Test {
    Engine::World world;
    Items::WeaponData table;
    Engine::GameObject* holder = nullptr;
    Engine::GameObject* hand = nullptr;
    Engine::GameObject* enemy = nullptr;
    Items::ArrowScript* item = nullptr;
    int hits = 0;
    double hitTime = -1;

    FlightFixture() {
        world.CreateScene("Level");
        FillWeapons(table);
        holder = &world.CreateGameObject("Pools");
        hand = &world.CreateGameObject("Hand");
        enemy = &world.CreateGameObject("Enemy");
        enemy->GetTransform().SetPosition({10, 0, 0});
        // Pooled the way the pools do it: created, switched off before any frame.
        item = &MakeItem(world, table, TypeItems::Arrow, &holder->GetTransform());
        item->GetGameObject().SetActive(false);
    }
    void Launch() {
        item->GetGameObject().SetActive(true);
        item->FlyToTarget(hand, enemy, [this] {
            ++hits;
            hitTime = world.GetTime().Now();
        });
    }
    // Steps until the hit, at most `seconds` of game time.
    void StepUntilHit(float seconds) {
        for (int i = 0; hits == 0 && i < static_cast<int>(seconds / kStep); ++i) world.Step(kStep);
    }
    bool Flying() const { return item->GetGameObject().ActiveSelf(); }
    Engine::GameObject* ItemParent() const { return item->GetGameObject().Parent(); }
};

} // namespace

TEST_F(FlightFixture, AFlightOfTenUnitsAtSpeedOneEndsOnePointTwoShortAfterAboutEightPointEightSeconds) {
    Launch();
    StepUntilHit(20);
    ASSERT_EQ(hits, 1);
    EXPECT_NEAR(hitTime, 8.82, 0.03);
    float gap = glm::distance(item->GetTransform().Position(), enemy->GetTransform().Position());
    EXPECT_LE(gap, 1.2f);
    EXPECT_GT(gap, 1.2f - kStep - 1e-4f); // it never overshoots
    // It sticks in the target for 0.3 s, then goes back to its holder, switched off.
    EXPECT_EQ(ItemParent(), enemy);
    StepFrames(world, 14);
    EXPECT_TRUE(Flying());
    StepFrames(world, 2);
    EXPECT_FALSE(Flying());
    EXPECT_EQ(ItemParent(), holder);
    EXPECT_EQ(hits, 1);
}

TEST_F(FlightFixture, AStartWithinImpactDepthSticksAtOnceAfterTheEndOfFrameWait) {
    hand->GetTransform().SetPosition({9, 0, 0});
    Launch();
    EXPECT_EQ(hits, 0); // the flight waits for the end of the frame first
    EXPECT_EQ(ItemParent(), nullptr);
    world.Step(kStep);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(item->GetTransform().Position(), hand->GetTransform().Position());
    EXPECT_EQ(ItemParent(), enemy);
    double stuckAt = world.GetTime().Now();
    while (Flying() && world.GetTime().Now() < stuckAt + 1) world.Step(kStep);
    EXPECT_NEAR(world.GetTime().Now() - stuckAt, 0.3, kStep + 1e-4);
    EXPECT_EQ(ItemParent(), holder);
}

TEST_F(FlightFixture, TheFlightStartsAtTheStartPointsPlacementAndTurnsItsForwardTowardsTheTarget) {
    hand->GetTransform().SetPosition({0, 0, 0});
    // Facing +Z while the target lies along +X.
    Launch();
    world.Step(kStep);
    Engine::Transform& t = item->GetTransform();
    EXPECT_NEAR(t.Position().x, kStep, 1e-6f);
    // The forward moved towards +X as a point by at most 2 x the frame time.
    Engine::Vec3 expected =
        Engine::Normalized(Engine::Vec3(2 * kStep / std::sqrt(2.0f), 0, 1 - 2 * kStep / std::sqrt(2.0f)));
    EXPECT_NEAR(t.Forward().x, expected.x, 1e-4f);
    EXPECT_NEAR(t.Forward().z, expected.z, 1e-4f);
    StepFrames(world, 100);
    EXPECT_NEAR(t.Forward().x, 1.0f, 1e-4f); // turned fully after about a second
}

TEST_F(FlightFixture, AForwardExactlyOppositeTheTargetIsKeptWhenTheTurnCancelsItOut) {
    // A turn of 4 x 0.25 s moves the forward (-1, 0, 0) onto the origin.
    SetField(*item, "ForwardRotationSpeed", 4.0f);
    hand->GetTransform().SetRotation(Engine::LookRotation({-1, 0, 0}));
    Launch();
    for (int frame = 0; frame < 3; ++frame) {
        world.Step(0.25f);
        Engine::Vec3 forward = item->GetTransform().Forward();
        EXPECT_NEAR(forward.x, -1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(forward), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(item->GetTransform().Position().x, 0.75f, 1e-5f); // the path is not affected
}

TEST_F(FlightFixture, AProjectileLaunchedAfterItsFirstFrameAlsoReturnsToItsHolder) {
    item->GetGameObject().SetActive(true);
    world.Step(kStep); // its Start runs here, under the holder
    Launch();
    StepUntilHit(20);
    StepFrames(world, 20);
    EXPECT_FALSE(Flying());
    EXPECT_EQ(ItemParent(), holder);
}

TEST_F(FlightFixture, ATargetMovingAwayAtTheFlightSpeedIsNeverReached) {
    enemy->AddComponent<Walker>().velocity = {kStep, 0, 0}; // 1 unit per second
    Launch();
    StepUntilHit(30);
    EXPECT_EQ(hits, 0);
    EXPECT_TRUE(Flying());
}

TEST_F(FlightFixture, DisablingTheProjectileInFlightEndsItWithoutAHit) {
    Launch();
    StepFrames(world, 50);
    item->GetGameObject().SetActive(false);
    item->GetGameObject().SetActive(true);
    StepUntilHit(20);
    EXPECT_EQ(hits, 0);
}

TEST_F(FlightFixture, ATargetDisabledInFlightIsStillFlownToButTheProjectileDoesNotStickInIt) {
    Launch();
    StepFrames(world, 10);
    enemy->SetActive(false);
    StepUntilHit(20);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(ItemParent(), nullptr);
    StepFrames(world, 16);
    EXPECT_FALSE(Flying());
    EXPECT_EQ(ItemParent(), holder);
}

TEST_F(FlightFixture, AProjectileStuckInATargetThatIsDisabledReturnsWhenTheTargetComesBack) {
    hand->GetTransform().SetPosition({9.5f, 0, 0});
    Launch();
    world.Step(kStep);
    ASSERT_EQ(ItemParent(), enemy);
    enemy->SetActive(false); // e.g. the enemy's death ends while the item sticks in it
    StepFrames(world, 30);
    EXPECT_TRUE(item->GetGameObject().ActiveSelf()); // still in the switched-off target
    enemy->SetActive(true);                          // the enemy respawns
    world.Step(kStep);
    EXPECT_FALSE(Flying());
    EXPECT_EQ(ItemParent(), holder);
}

TEST_F(FlightFixture, ATargetDestroyedInFlightSendsTheProjectileBackWithoutAHit) {
    Launch();
    StepFrames(world, 10);
    world.Destroy(*enemy);
    StepFrames(world, 3);
    EXPECT_EQ(hits, 0);
    EXPECT_FALSE(Flying());
    EXPECT_EQ(ItemParent(), holder);
}

TEST_F(FlightFixture, HandingOverGivesTheItemsWorthWithTheDamageOfItsKindsRecord) {
    auto& inventory = world.CreateGameObject("Hero").AddComponent<Items::Inventory>();
    item->GetGameObject().SetActive(true);
    item->typeItems = TypeItems::Sword;
    SetField(*item, "amount", std::int32_t{5});
    item->GivePlayer();
    ASSERT_EQ(inventory.Items.size(), 1u);
    EXPECT_EQ(inventory.Items[0].amount, 5);
    EXPECT_EQ(inventory.Items[0].damage, 3);
    EXPECT_EQ(inventory.Items[0].typeItems, TypeItems::Sword);
    EXPECT_FALSE(item->GetGameObject().ActiveSelf());
}

TEST_F(FlightFixture, WithoutAWeaponRecordOfItsKindTheHandOverDoesNothing) {
    auto& inventory = world.CreateGameObject("Hero").AddComponent<Items::Inventory>();
    auto& mercenary = world.CreateGameObject("Mercenary").AddComponent<Mercenary::MercenaryScript>();
    item->GetGameObject().SetActive(true);
    item->typeItems = TypeItems::StarSmall; // the table has no record of it
    item->GivePlayer();
    item->GiveMercenary(&mercenary);
    EXPECT_TRUE(inventory.Items.empty());
    EXPECT_FALSE(mercenary.haveWeapon);
    EXPECT_TRUE(item->GetGameObject().ActiveSelf());
}
