/*
 * Drives an item's hop to a carrier and checks where it is after a counted number of physics
 * steps. A test places both, starts the hop through Jump, which runs the first step at once, and
 * advances the world. Below height 3 the item rises by 0.2 per step; from there it flies 1 unit
 * per step toward the carrier's current position, and at 0.1 or closer it is handed over and
 * switched off. The hero gets it as a stack in the inventory, a mercenary as its weapon.
 */
#include "game/items/ItemsMove.hpp"

#include "ItemTestSupport.hpp"

#include "game/combat/ArrowScript.hpp"
#include "game/items/Inventory.hpp"
#include "game/mercenaries/MercenaryScript.hpp"

#include <gtest/gtest.h>

using Items::TypeItems;
using namespace ItemTest;

namespace {

struct HopFixture : ::testing::Test {
    Engine::World world;
    Items::WeaponData table;
    Items::Inventory* inventory = nullptr;
    Engine::GameObject* hero = nullptr;

    HopFixture() {
        world.CreateScene("Level");
        FillWeapons(table);
        hero = &world.CreateGameObject("Hero");
        hero->SetTag("Player");
        inventory = &hero->AddComponent<Items::Inventory>();
    }
    Items::ArrowScript& ItemAt(Engine::Vec3 position, TypeItems kind = TypeItems::Arrow) {
        Items::ArrowScript& item = MakeItem(world, table, kind);
        item.GetTransform().SetPosition(position);
        return item;
    }
    static void Hop(Items::ArrowScript& item, bool toPlayer, Engine::GameObject& target) {
        item.GetGameObject().GetComponent<Items::ItemsMove>()->Jump(toPlayer, &target);
    }
    int Carried(TypeItems kind) const {
        for (auto& stack : inventory->Items)
            if (stack.typeItems == kind) return stack.amount;
        return 0;
    }
};

} // namespace

TEST_F(HopFixture, FromHeightZeroTheItemRisesForFifteenStepsThenClosesInAtOneUnitPerStep) {
    hero->GetTransform().SetPosition({10, 0, 0});
    Items::ArrowScript& item = ItemAt({0, 0, 0});
    Engine::Transform& t = item.GetTransform();
    Hop(item, true, *hero);
    // The first rise runs at once; each later one in the next physics step.
    int rises = 1;
    float height = t.Position().y;
    // Counts steps as long as the height grows. The loop ends on the first step that does not lift
    // the item, so `height` then still holds the top of the rise while the item has already flown
    // one step.
    while (true) {
        StepFrames(world, 1);
        if (t.Position().y <= height) break;
        height = t.Position().y;
        ++rises;
        EXPECT_EQ(t.Position().x, 0.0f);
    }
    EXPECT_EQ(rises, 15);
    EXPECT_GT(height, 3.0f); // fifteen additions of 0.2 end just above 3
    // The step after the rise is the first step of the flight, 1 unit long.
    Engine::Vec3 top(0, height, 0);
    EXPECT_NEAR(glm::distance(t.Position(), top), 1.0f, 1e-5f);
    EXPECT_LT(t.Position().y, height);
}

TEST_F(HopFixture, TheRiseStopsAtTheWorldHeightThreeNotAboveTheStart) {
    // The first step of the hop runs at once: a rise, or already the flight.
    struct Case {
        float startHeight;
        Engine::Vec3 afterFirstStep;
    };
    // The height is tested before a rise, not clamped after it: 2.9 is below 3, so a full 0.2 is
    // added and the item ends at 3.1. At 3.0 and 7.0 the flight starts at once, and it moves x
    // alone because the hero stands at the same height.
    const Case cases[] = {
        {2.9f, {0, 3.1f, 0}},
        {3.0f, {1, 3.0f, 0}},
        {7.0f, {1, 7.0f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startHeight);
        hero->GetTransform().SetPosition({30, c.startHeight, 0});
        Items::ArrowScript& item = ItemAt({0, c.startHeight, 0});
        Hop(item, true, *hero);
        Engine::Vec3 at = item.GetTransform().Position();
        EXPECT_NEAR(at.x, c.afterFirstStep.x, 1e-5f);
        EXPECT_NEAR(at.y, c.afterFirstStep.y, 1e-5f);
        item.GetGameObject().SetActive(false);
    }
}

TEST_F(HopFixture, HandsOverAtADistanceOfExactlyOneTenthAndMovesOnceMoreJustBeyond) {
    struct Case {
        float gap;
        bool movesFirst;
    };
    // At 0.1 the item is handed over where it lies, so x stays 0. At 0.1001 it has to move, but
    // the step of 1 unit is cut short at the carrier, so it ends at x = 0.1001 and is handed over
    // within the same Jump.
    const Case cases[] = {{0.1f, false}, {0.1001f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        hero->GetTransform().SetPosition({c.gap, 3, 0});
        Items::ArrowScript& item = ItemAt({0, 3, 0});
        int before = Carried(TypeItems::Arrow);
        // Lent out in its very first frame, before its Start: still handed over.
        Hop(item, true, *hero);
        EXPECT_EQ(Carried(TypeItems::Arrow), before + 1);
        EXPECT_FALSE(item.GetGameObject().ActiveSelf());
        EXPECT_EQ(item.GetTransform().Position().x, c.movesFirst ? c.gap : 0.0f);
    }
}

TEST_F(HopFixture, AMovingCarrierIsFollowedAndReachedWhenSlowerThanTheItem) {
    hero->GetTransform().SetPosition({4, 3, 0});
    hero->AddComponent<Walker>().velocity = {0, 0, 0.5f};
    Items::ArrowScript& item = ItemAt({0, 3, 0});
    Hop(item, true, *hero);
    int steps = 0;
    while (item.GetGameObject().ActiveSelf() && steps < 100) {
        StepFrames(world, 1);
        ++steps;
    }
    EXPECT_FALSE(item.GetGameObject().ActiveSelf());
    EXPECT_EQ(Carried(TypeItems::Arrow), 1);
    // This bound needs the walker to move before the item within a step: a walk of 0.5 after the
    // hand-over would already leave them more than 0.1 apart.
    EXPECT_LE(glm::distance(item.GetTransform().Position(), hero->GetTransform().Position()), 0.1f);
}

TEST_F(HopFixture, ACarrierWalkingAwayFasterThanOneUnitPerStepIsNeverReached) {
    hero->GetTransform().SetPosition({2, 3, 0});
    hero->AddComponent<Walker>().velocity = {1.05f, 0, 0};
    Items::ArrowScript& item = ItemAt({0, 3, 0});
    Hop(item, true, *hero);
    float gap = glm::distance(item.GetTransform().Position(), hero->GetTransform().Position());
    // Jump has already flown 1 of the 2 units, so the gap starts at 1 and grows by 1.05 - 1 = 0.05
    // per step, to about 11 after 200 steps.
    for (int i = 0; i < 200; ++i) {
        StepFrames(world, 1);
        float now = glm::distance(item.GetTransform().Position(), hero->GetTransform().Position());
        ASSERT_GT(now, gap) << "step " << i;
        gap = now;
    }
    EXPECT_TRUE(item.GetGameObject().ActiveSelf());
    EXPECT_TRUE(inventory->Items.empty());
}

TEST_F(HopFixture, AnItemForAMercenaryBecomesItsWeapon) {
    Engine::GameObject& carrier = world.CreateGameObject("Mercenary");
    carrier.GetTransform().SetPosition({3, 0, 0});
    auto& mercenary = carrier.AddComponent<Mercenary::MercenaryScript>();
    Items::ArrowScript& item = ItemAt({0, 0, 0}, TypeItems::Sword);
    SetField(item, "amount", std::int32_t{2});
    Hop(item, false, carrier);
    // Enough for the whole hop: 14 more rises, then the 4.24 units from (0, 3, 0) to (3, 0, 0) in
    // 5 steps. The damage of 3 expected below is the value in the sword row of the table.
    StepFrames(world, 30);
    EXPECT_FALSE(item.GetGameObject().ActiveSelf());
    EXPECT_TRUE(mercenary.haveWeapon);
    EXPECT_EQ(mercenary.arrowData.amount, 2);
    EXPECT_EQ(mercenary.arrowData.damage, 3);
    EXPECT_EQ(mercenary.arrowData.typeItems, TypeItems::Sword);
    EXPECT_TRUE(inventory->Items.empty());
}

TEST_F(HopFixture, AnItemWhoseCarrierIsDestroyedGoesBackToItsPool) {
    Engine::GameObject& carrier = world.CreateGameObject("Mercenary");
    carrier.GetTransform().SetPosition({20, 0, 0});
    Items::ArrowScript& item = ItemAt({0, 0, 0});
    Hop(item, false, carrier);
    // The item has finished its 15 rises and flown 2 of about 20 units, so the carrier disappears
    // in mid-flight.
    StepFrames(world, 16);
    world.Destroy(carrier);
    StepFrames(world, 2);
    EXPECT_FALSE(item.GetGameObject().ActiveSelf());
}

TEST_F(HopFixture, DisablingTheItemEndsTheHop) {
    hero->GetTransform().SetPosition({10, 0, 0});
    Items::ArrowScript& item = ItemAt({0, 0, 0});
    Hop(item, true, *hero);
    StepFrames(world, 5);
    item.GetGameObject().SetActive(false);
    Engine::Vec3 left = item.GetTransform().Position();
    // Left running, the hop would need 9 more rises and 11 flight steps, so 40 steps would show
    // both the movement and a hand-over.
    StepFrames(world, 40);
    EXPECT_EQ(item.GetTransform().Position(), left);
    EXPECT_TRUE(inventory->Items.empty());
}
