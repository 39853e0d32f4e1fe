// A mercenary's stats, its choice of a target and its walks.
#include "tests/game/mercenaries/MercenaryWorld.hpp"

#include <gtest/gtest.h>

using MercenaryTest::MercenaryWorld;

namespace {

// The world is a base of its own, apart from the test class, so a test can also build a fresh one
// for each of its cases.
struct MercenaryTargeting : ::testing::Test, MercenaryWorld {
    float RunMultiplier() { return Object("Merc").GetComponent<Engine::Animator>()->GetFloat("runMultiplier"); }
};

} // namespace

TEST_F(MercenaryTargeting, AHireInANewGameWalksAtTheDefaultSpeedAndLaterLevelsReachItAtOnce) {
    Hire({0, 0, -4});
    EXPECT_FLOAT_EQ(MercField<float>("speed"), 3);
    EXPECT_FLOAT_EQ(RunMultiplier(), 1.25f);
    EXPECT_FALSE(Table().CanPickChest());

    Table().LoadData(R"({"canPickChest":false,"currentStat":{"maxDistance":9,"speed":6.5,"animationSpeed":2}})");
    EXPECT_FLOAT_EQ(MercField<float>("speed"), 6.5f) << "a loaded record is applied by a mercenary already at work";
    EXPECT_FLOAT_EQ(RunMultiplier(), 2);
    EXPECT_FLOAT_EQ(MercField<float>("maxDistance"), 1) << "the table's distance is not taken";
    Table().SetStat(0);
    EXPECT_FLOAT_EQ(MercField<float>("speed"), 5);
    // The mercenary's own speed field changes at once, but its agent gets the value with the next
    // walking step, so a little time has to pass first.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Agent().speed, 5) << "the walking step hands the new speed to the agent";

    Object("Merc").SetActive(false);
    EXPECT_EQ(Table().StatChangedEvent.ListenerCount(), 0u) << "a switched-off mercenary stops listening";
}

// chooseTarget is the reservation an enemy carries. The choice goes by the order in the group and
// not by distance, and the item the enemy calls for decides which station is visited first.
TEST_F(MercenaryTargeting, TheFirstEnemyInGroupOrderIsChosenOverANearerOne) {
    Hire({0, 0, 4}); // a step from Near, ten from Far
    EXPECT_EQ(Merc().CurrentTarget(), &Enemy("Far"));
    EXPECT_TRUE(Enemy("Far").chooseTarget);
    EXPECT_FALSE(Enemy("Near").chooseTarget);
    EXPECT_EQ(Merc().typeItems, Items::TypeItems::Arrow);
    EXPECT_EQ(WalkingTo(), &Object("ArrowStation/Point")) << "off to fetch an arrow first";
}

TEST_F(MercenaryTargeting, AnEnemyReservedByAnotherMercenaryIsSkipped) {
    Enemy("Far").chooseTarget = true;
    Hire({0, 0, -4});
    EXPECT_EQ(Merc().CurrentTarget(), &Enemy("Near"));
    EXPECT_TRUE(Enemy("Far").chooseTarget) << "the other claim stays";
}

TEST_F(MercenaryTargeting, AnEnemyOnlyPartlyReachableIsMarkedAndReleasedEvenWhenReserved) {
    // The second group is looked at once the first is dead. Caged is then met before Swordy, and
    // because its path is tested first, even a claim made by another mercenary is taken off it.
    KillGroupZero();
    Enemy("Caged").chooseTarget = true; // the path is looked at before the flags
    Hire({0, 0, -4});
    EXPECT_TRUE(Enemy("Caged").NotAvailable);
    EXPECT_FALSE(Enemy("Caged").chooseTarget);
    EXPECT_EQ(Merc().CurrentTarget(), &Enemy("Swordy"));
    EXPECT_EQ(Merc().typeItems, Items::TypeItems::Sword);
    EXPECT_EQ(WalkingTo(), &Object("SwordStation/Point"));
}

TEST_F(MercenaryTargeting, ArrivalRadiiAreTwoAtABaseWaitingPointAndAHalfElsewhere) {
    struct Case {
        const char* what;
        bool enemies;    // an enemy to fight: the walk goes to the arrow station's point
        Engine::Vec3 at; // where the mercenary stands
        bool arrives;
    };
    // The base is at (0, 0, -8) and the station's point at (-8, 0, 8), so the x values give
    // distances of 2, 2.001, 0.5 and 0.501. The exact radius counts as arrived.
    const Case cases[] = {
        {"base at exactly 2.0", false, {2, 0, -8}, true},
        {"base just beyond 2.0", false, {2.001f, 0, -8}, false},
        {"generator point at exactly 0.5", true, {-7.5f, 0, 8}, true},
        {"generator point just beyond 0.5", true, {-7.499f, 0, 8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MercenaryWorld fresh;
        if (!c.enemies) fresh.KillAll();
        fresh.Hire(c.at, true);
        fresh.Frames(6); // the first step and one more, 0.1 s later
        // Arrival shows in three places at once: the agent stops, its avoidance priority goes from
        // 50 to 1, and the running animation ends.
        EXPECT_EQ(fresh.Agent().speed, c.arrives ? 0 : 3);
        EXPECT_EQ(fresh.Agent().avoidancePriority, c.arrives ? 1 : 50);
        EXPECT_EQ(fresh.Object("Merc").GetComponent<Engine::Animator>()->GetBool("run"), !c.arrives);
    }
}

TEST_F(MercenaryTargeting, AnEnemyAtExactlyMaxDistanceIsWalkedToAndOneCloserIsAttacked) {
    // Near stands at (0, 0, 5), so the gap is the distance to it. With a maximum distance of 1,
    // exactly 1.0 is still too far and 0.999 is near enough: this limit is left out of the range,
    // while the arrival radii are part of theirs.
    for (float gap : {1.0f, 0.999f}) {
        SCOPED_TRACE(gap);
        MercenaryWorld fresh;
        fresh.Kill("Far");
        fresh.Hire({gap, 0, 5}, true); // beside Near
        ASSERT_EQ(fresh.Merc().CurrentTarget(), &fresh.Enemy("Near"));
        // Handed over directly, so that the mercenary goes for the enemy instead of fetching an
        // arrow first.
        fresh.Merc().AddWeapon(1, 1, Items::TypeItems::Arrow);
        fresh.Frames(6);
        bool thrown = gap < 1.0f;
        EXPECT_EQ(fresh.Merc().haveWeapon, !thrown);
        EXPECT_EQ(fresh.Agent().speed, thrown ? 0 : 3);
    }
}

TEST_F(MercenaryTargeting, AHiredMercenaryFetchesArrowsFromItsStationAndGoesForItsEnemy) {
    Hire({0, 0, -4});
    ASSERT_TRUE(Until([&] { return Merc().haveWeapon; }, 10)) << "the station hands over one arrow";
    EXPECT_EQ(Merc().arrowData.typeItems, Items::TypeItems::Arrow);
    ASSERT_TRUE(Until([&] { return !Merc().haveWeapon; }, 15)) << "it walked up to Far and threw";
    // The attack distance of 1 with 0.3 to spare.
    EXPECT_LT(glm::distance(Object("Merc").GetTransform().Position(), Object("Enemies/Far").GetTransform().Position()),
              1.3f);
    ASSERT_TRUE(Until([&] { return Enemy("Far").HitPoints() == 2; }, 2)) << "the arrow landed for 1";
}

// One choice runs the chest selection twice. The first pass reserves Chest0, the second finds
// nothing more and sends the mercenary to the base, so the walk to the chest begins with the next
// choice, made on arrival there.
TEST_F(MercenaryTargeting, WithChestCarryingAnOpenChestIsReachedThroughTheWaitingPoint) {
    KillAll();
    Chest(0).OpenChestInvoke();
    Table().CanPickChest(true);
    Hire({0, 0, -4});
    EXPECT_TRUE(Chest(0).selected);
    EXPECT_TRUE(MercField<bool>("chestSelected"));
    EXPECT_EQ(WalkingTo(), &Object("Base")) << "the second selection found no other chest";
    ASSERT_TRUE(Until([&] { return WalkingTo() == &Object("Chest0"); }, 5))
        << "the choice on arrival goes to the chest";
    ASSERT_TRUE(Until([&] { return Merc().haveChest; }, 15)) << "it walks into the chest";
    EXPECT_TRUE(Chest(0).picked);
    EXPECT_EQ(WalkingTo(), &Object("Base")) << "and carries it home";
    EXPECT_FALSE(MercField<bool>("chestSelected"));
}

TEST_F(MercenaryTargeting, WithoutChestCarryingAnOpenChestIsLeftAndTheMercenaryWaits) {
    KillAll();
    Chest(0).OpenChestInvoke();
    Hire({0, 0, -4});
    Seconds(8);
    EXPECT_FALSE(Chest(0).selected);
    EXPECT_EQ(WalkingTo(), &Object("Base"));
    // The arrival radius of the base is 2, with 0.1 to spare.
    EXPECT_LE(glm::distance(Object("Merc").GetTransform().Position(), Object("Base").GetTransform().Position()), 2.1f);
    EXPECT_TRUE(MercField<bool>("move")) << "the waiting loop runs";
}

// Again the selection runs twice, but now each pass finds a chest. The second overwrites the
// target of the first, so Chest0 stays reserved without being fetched until its reservation runs
// out.
TEST_F(MercenaryTargeting, OneChoiceReservesTwoOpenChestsAndWalksToTheSecond) {
    KillAll();
    Chest(0).OpenChestInvoke();
    Chest(1).OpenChestInvoke();
    Table().CanPickChest(true);
    Hire({0, 0, -20}, true);
    EXPECT_TRUE(Chest(0).selected);
    EXPECT_TRUE(Chest(1).selected);
    EXPECT_EQ(WalkingTo(), &Object("Chest1"));
    EXPECT_EQ(MercField<Engine::Ref<Engine::GameObject>>("chest").Get(), &Object("Chest1"));
    Seconds(10.1f);
    EXPECT_FALSE(Chest(0).selected) << "the first reservation lapses after 10 s";
}

TEST_F(MercenaryTargeting, AReservedChestWithinOneIsNoLongerFetchedButStillWalkedTo) {
    KillAll();
    Hire({-6.9f, 0, 14}, true); // 0.9 from Chest0
    // Sets up by hand a mercenary already on its way to the chest, then asks for one more choice.
    // Being closer than 1 ends the reservation flag but not the walk.
    MercField<bool>("chestSelected") = true;
    MercField<Engine::Ref<Engine::GameObject>>("chest") = &Object("Chest0");
    Merc().ChooseTarget();
    EXPECT_FALSE(MercField<bool>("chestSelected"));
    EXPECT_EQ(WalkingTo(), &Object("Chest0"));
}

TEST_F(MercenaryTargeting, AMercenaryStandingForFiveSecondsDropsItsEnemyAndChoosesAgain) {
    KillGroupZero();
    Kill("Caged");
    Enemy("Swordy").typeItems = Items::TypeItems::StarSmall; // no station hands those out
    Hire({0, 0, -4});
    ASSERT_EQ(Merc().CurrentTarget(), &Enemy("Swordy"));
    EXPECT_EQ(WalkingTo(), nullptr) << "no point of the kind: no walk starts";
    Agent().speed = 0; // as an earlier walk left it
    // Given by hand as a marker: it vanishes when the watchdog drops everything, while the enemy
    // looks the same before and after, being chosen again.
    Merc().haveWeapon = true;
    Seconds(5.9f);
    EXPECT_TRUE(Merc().haveWeapon);
    // The weapon is still there after 5.9 s and has to be gone by 6.2 s, which brackets the
    // watchdog's moment without tying the test to one frame.
    Seconds(0.3f);
    EXPECT_FALSE(Merc().haveWeapon) << "the watchdog saw it stand and dropped everything";
    EXPECT_EQ(Merc().CurrentTarget(), &Enemy("Swordy")) << "and chose again";
    // A reserved enemy is skipped, so the drop has to release Swordy before the new choice can
    // claim it again.
    EXPECT_TRUE(Enemy("Swordy").chooseTarget);
}
