// A mercenary's throw, its hit and its chest carrying.
#include "game/combat/ArrowScript.hpp"

#include "tests/game/mercenaries/MercenaryWorld.hpp"

#include <gtest/gtest.h>

#include <vector>

using MercenaryTest::MercenaryWorld;

namespace {

// Tests of a throw wait in two stages: haveWeapon turning false marks the moment of the throw, and
// a change in the enemy's hit points marks the landing. What happens between the two is the item's
// flight.
struct MercenaryAttack : ::testing::Test, MercenaryWorld {
    // Arrows switched on anywhere (hopping, flying, sticking): a flight takes them out of the pool's holder.
    int ArrowsOut() {
        std::vector<Items::ArrowScript*> items;
        for (auto& root : forest->Roots()) root->GetComponentsInChildren(items);
        int out = 0;
        // The same script serves other kinds of item, so the kind has to be compared.
        for (Items::ArrowScript* item : items) out += item->typeItems == Items::TypeItems::Arrow ? 1 : 0;
        return out;
    }
    // Standing beside Near, which it has chosen, with `count` arrows handed over.
    void ReadyToThrowAtNear(int count, float reach = 1) {
        // Far comes first in the order of choice, so Near is chosen only once Far is gone.
        Kill("Far");
        // Set before the hire, so the first attack check already uses it. The mercenary stands 0.5
        // from Near, inside even the default reach of 1.
        MercField<float>("maxDistance") = reach;
        Hire({0.5f, 0, 5}, true);
        ASSERT_EQ(Merc().CurrentTarget(), &Enemy("Near"));
        Merc().AddWeapon(count, 1, Items::TypeItems::Arrow);
    }
};

} // namespace

TEST_F(MercenaryAttack, AHandOverOfThreeThrowsOneItemAndTheEnemyHitStaysReservedUntilItLands) {
    ReadyToThrowAtNear(3, 6);
    Object("Enemies/Far").SetActive(true); // back for the next choice
    ASSERT_TRUE(Until([&] { return !Merc().haveWeapon; }, 1));
    EXPECT_EQ(ArrowsOut(), 1) << "one throw per hand-over, whatever the amount";
    auto weapon = Merc().arrowData;
    EXPECT_EQ(weapon.amount, 0);
    EXPECT_EQ(weapon.damage, 0);
    // Chest is the kind left in the data once the weapon is spent, together with zero amount and
    // damage.
    EXPECT_EQ(weapon.typeItems, Items::TypeItems::Chest);
    EXPECT_TRUE(Enemy("Near").chooseTarget) << "still claimed while the arrow flies";
    EXPECT_EQ(Merc().CurrentTarget(), &Enemy("Far")) << "so the choice in the throw went on to the next enemy";
    EXPECT_EQ(WalkingTo(), &Object("ArrowStation/Point")) << "to fetch a new arrow";
    ASSERT_TRUE(Until([&] { return Enemy("Near").HitPoints() == 2; }, 2));
    EXPECT_FALSE(Enemy("Near").chooseTarget) << "the hit releases the claim";
}

TEST_F(MercenaryAttack, AnEnemyThatDiesWhileTheItemFliesIsStillHitWhenItLands) {
    Kill("Caged");
    Kill("Swordy"); // nobody else to choose: the arrow's kind stays wanted
    ReadyToThrowAtNear(1, 6);
    ASSERT_TRUE(Until([&] { return !Merc().haveWeapon; }, 1));
    // Takes all 3 hit points, leaving 0. The arrow still lands for 1, which is why the wait below
    // looks for a value under zero.
    Enemy("Near").TakeDamage(3); // killed by someone else first
    ASSERT_FALSE(Enemy("Near").alive);
    ASSERT_TRUE(Until([&] { return Enemy("Near").HitPoints() < 0; }, 2));
    EXPECT_EQ(Enemy("Near").HitPoints(), -1);
}

TEST_F(MercenaryAttack, TheHitScoresTheKindTheMercenaryWantsWhenTheItemLands) {
    Kill("Caged");
    ReadyToThrowAtNear(1, 6);
    // The next choice after the throw is Swordy, hurt by swords (damage 2 in the table).
    ASSERT_TRUE(Until([&] { return !Merc().haveWeapon; }, 1));
    ASSERT_EQ(Merc().CurrentTarget(), &Enemy("Swordy"));
    ASSERT_TRUE(Until([&] { return Enemy("Near").HitPoints() < 3; }, 2));
    // 3 - 2 = 1, although the arrow was handed over with damage 1: the amount follows the kind
    // wanted at landing.
    EXPECT_EQ(Enemy("Near").HitPoints(), 1);
}

TEST_F(MercenaryAttack, AnEmptyPoolThrowsNothingButTheWeaponIsStillSpent) {
    // A pooled item is free while its object is off, so switching every one on leaves nothing to
    // throw.
    for (auto& item : Object("Pools").Children()) item->SetActive(true);
    ReadyToThrowAtNear(1, 6);
    ASSERT_TRUE(Until([&] { return !Merc().haveWeapon; }, 1));
    // Long enough for an arrow to have landed at this range, so the full 3 hit points mean that
    // none flew.
    Seconds(1);
    EXPECT_EQ(Enemy("Near").HitPoints(), 3);
    EXPECT_EQ(Merc().arrowData.typeItems, Items::TypeItems::Chest);
}

TEST_F(MercenaryAttack, ACarrierWalkingThroughAnotherOpenChestCollectsItToo) {
    KillAll();
    Hire({0, 0, -20}, true);
    Merc().haveChest = true;
    DowerChest& second = Chest(1);
    second.OpenChestInvoke();
    // Placed straight onto the chest; the frames that follow give the physics time to report the
    // contact.
    Object("Merc").GetTransform().SetPosition(second.GetTransform().Position());
    Frames(3);
    EXPECT_TRUE(second.picked);
    EXPECT_TRUE(Merc().haveChest);
    Engine::GameObject& hand = Object("Merc/Hand");
    ASSERT_TRUE(Until([&] { return second.GetGameObject().Parent() == &hand; }, 2)) << "it rides in the hand";
}

TEST_F(MercenaryAttack, EnteringTheBaseLeavesNoChestInHand) {
    for (bool carrying : {true, false}) {
        SCOPED_TRACE(carrying);
        // A new world for each pass, so nothing from the first entry reaches the second.
        MercenaryWorld fresh;
        fresh.Hire({0, 0, -20}, true);
        fresh.Merc().haveChest = carrying;
        // The base is at z = -8 and the hire stood at z = -20, so this is a real entry from
        // outside.
        fresh.Object("Merc").GetTransform().SetPosition({0, 0, -8});
        fresh.Frames(2);
        EXPECT_FALSE(fresh.Merc().haveChest);
    }
}
