/*
 * Follows a chest from opening through pickup, flight and delivery to its respawn. The tests stand
 * in for physics and for the manager: Touch reports a contact and OpenChestInvoke sets the open
 * flag. That flag is needed twice, first to let a carrier take the chest and, since the pickup
 * clears it, again before the drop zone accepts it. The hero holds a chest through a slot in its
 * carry points and a mercenary through haveChest, and a delivery pays into the shared cash.
 */
#include "game/treasure/DowerChest.hpp"

#include "../enemies/EnemyTestSupport.hpp"
#include "../items/ItemTestSupport.hpp"

#include "game/items/PlayerItemsPoint.hpp"
#include "game/level/AppController.hpp"
#include "game/mercenaries/MercenaryScript.hpp"
#include "game/treasure/Cash.hpp"

#include "engine/scene/AssetStore.hpp"

#include <gtest/gtest.h>

using namespace EnemyTest;
using EnemyTest::kStep;
using EnemyTest::SetField;
using EnemyTest::StepFrames;
using Items::TypeItems;

namespace {

// Only the two parameters matter. The single state has no transitions that could use up the "Hide"
// trigger, so a test can still find it set.
const char* const kChestController = R"({
  "parameters": [{"name": "open", "type": "bool", "default": false}, {"name": "Hide", "type": "trigger"}],
  "states": [{"name": "Closed"}]
})";

struct ChestFixture : ::testing::Test, EnemyWorld {
    Cash& cash = world.System<Engine::AssetStore>().Create<Cash>("Cash");
    Engine::GameObject* hero = nullptr;
    Items::PlayerItemsPoint* carry = nullptr;
    Engine::GameObject* mercenary = nullptr;
    Mercenary::MercenaryScript* hired = nullptr;
    Engine::GameObject* base = nullptr;
    AppController* app = nullptr;
    DowerChest* chest = nullptr;
    // Counts the attach events of both hero slots together, so an event from the wrong slot would
    // show as well.
    int attached = 0;

    ChestFixture() {
        Engine::World::ConstructionScope scope(world);
        hero = &world.CreateGameObject("Hero");
        hero->SetTag("Player");
        hero->GetTransform().SetPosition({0, 0, -3});
        carry = &hero->AddComponent<Items::PlayerItemsPoint>();
        for (const char* name : {"ChestPoint", "SecondPoint"}) {
            Items::PointData slot;
            slot.point = &world.CreateGameObject(name, hero->GetTransform());
            // The slot is a child of the hero, so its world position moves with the hero while the
            // chest is flying towards it.
            slot.point->GetTransform().SetLocalPosition({0, 1.1f, 0.7f});
            slot.AttachEvent.AddListener([this] { ++attached; });
            // push_back stores a copy, so the listener has to be added to the slot before this
            // line.
            carry->points.push_back(slot);
        }
        carry->points[1].typeItems = TypeItems::Arrow; // a slot of another kind is never taken

        mercenary = &world.CreateGameObject("Mercenary");
        mercenary->SetTag("Mercenary");
        mercenary->GetTransform().SetPosition({3, 0, 0});
        hired = &mercenary->AddComponent<Mercenary::MercenaryScript>();
        // Where a mercenary carries its chest, in place of the slots the hero has.
        hired->pointThrow = &world.CreateGameObject("Hands", mercenary->GetTransform());
        hired->pointThrow->GetTransform().SetLocalPosition({0, 1, 0.5f});

        base = &world.CreateGameObject("DropZone");
        base->SetTag("Base");
        app = &world.CreateGameObject("App").AddComponent<AppController>();

        Engine::GameObject& object = world.CreateGameObject("Chest");
        // The pose a respawn must restore. The turn of 30 degrees makes a forgotten rotation
        // visible.
        object.GetTransform().SetPositionAndRotation({0, 0, 2}, Engine::FromEuler({0, 30, 0}));
        auto& box = object.AddComponent<Engine::BoxCollider>();
        box.isTrigger = true;
        auto& animator = object.AddComponent<Engine::Animator>(controllers.Read(kChestController));
        chest = &object.AddComponent<DowerChest>();
        SetField(*chest, "cash", Engine::Ref<Cash>(&cash));
        SetField(*chest, "animator", Engine::Ref<Engine::Animator>(animator));
        SetField(*chest, "CollisionBox", Engine::Ref<Engine::Collider>(box));
        chest->coins = 30;
    }
    // The carry points are reached through a static instance, which must not outlast this test's
    // world.
    ~ChestFixture() override { Items::PlayerItemsPoint::instance.Reset(); }

    Engine::Animator& Animator() { return *chest->GetGameObject().GetComponent<Engine::Animator>(); }
    Items::PointData& Slot() { return carry->points[0]; }
    // Null while the chest lies free at the top level of the scene.
    Engine::GameObject* Parent() { return chest->GetGameObject().Parent(); }
    void Touch(Engine::GameObject& other) { chest->OnTriggerEnter(other); }
    // Leaves the chest picked, no longer open and still on its way, because no frame is stepped
    // here.
    void PickUp() {
        chest->OpenChestInvoke();
        Touch(*hero);
    }
};

} // namespace

TEST_F(ChestFixture, AClosedChestIgnoresEveryoneAndOpeningShowsItOpen) {
    // All three kinds of contact are tried, since each of them means something once the chest is
    // open.
    for (auto* other : {hero, mercenary, base}) Touch(*other);
    EXPECT_FALSE(chest->picked);
    EXPECT_FALSE(Slot().busy);
    EXPECT_EQ(cash.amount(), 0);
    chest->OpenChestInvoke();
    EXPECT_TRUE(chest->open);
    EXPECT_TRUE(Animator().GetBool("open"));
}

TEST_F(ChestFixture, TheHeroTakesAnOpenChestOntoItsFirstFreeSlotOfTheKindAndItGlidesThere) {
    // Set beforehand so that the check below shows the pickup ending the reservation.
    chest->selected = true;
    PickUp();
    EXPECT_TRUE(Slot().busy);
    EXPECT_FALSE(carry->points[1].busy);
    EXPECT_EQ(attached, 1);
    EXPECT_FALSE(chest->open);
    EXPECT_TRUE(chest->picked);
    EXPECT_FALSE(chest->selected);
    EXPECT_FALSE(Animator().GetBool("open"));

    // 15 units/s at the pickup, 7 % faster every frame, straight at the slot; never past it.
    Engine::Vec3 goal = Slot().point->GetTransform().Position();
    float before = glm::distance(chest->GetTransform().Position(), goal);
    world.Step(kStep);
    // The speed grows before the move, so the first frame already flies at 16.05 units/s and the
    // second at about 17.17. The path is straight, so the distance to the goal shrinks by exactly
    // the way flown.
    EXPECT_NEAR(before - glm::distance(chest->GetTransform().Position(), goal), 15 * 1.07f * kStep, 1e-4);
    world.Step(kStep);
    EXPECT_NEAR(before - glm::distance(chest->GetTransform().Position(), goal), 15 * (1.07f + 1.07f * 1.07f) * kStep,
                1e-4);
    // The slot is at (0, 1.1, -2.3), about 4.4 units from the chest's start, which 20 quickening
    // frames cover with room to spare.
    StepFrames(world, 20);
    EXPECT_EQ(Parent(), Slot().point.Get());
    EXPECT_EQ(chest->GetTransform().Position(), goal);

    // It rides along.
    hero->GetTransform().SetPosition({5, 0, 5});
    // No frame is stepped after the hero moves: being a child of the slot is enough to carry the
    // chest along.
    EXPECT_EQ(chest->GetTransform().Position(), Slot().point->GetTransform().Position());
}

TEST_F(ChestFixture, AChestChasingARunningCarrierSnapsOnWithinOneFrameOfItsTravelPlusATenth) {
    auto& runner = mercenary->AddComponent<ItemTest::Walker>();
    runner.velocity = {0, 0, 12 * kStep}; // away from the chest's side, 12 units/s
    hero->SetActive(false);
    chest->OpenChestInvoke();
    Touch(*mercenary);
    // The chest starts at 15 units/s and speeds up while the carrier keeps to 12, so it must catch
    // up; the 200 frames only keep a failure from looping forever.
    for (int frame = 0; frame < 200 && Parent() != hired->pointThrow.Get(); ++frame) world.Step(kStep);
    ASSERT_EQ(Parent(), hired->pointThrow.Get());
    EXPECT_EQ(chest->GetTransform().Position(), hired->pointThrow->GetTransform().Position());
}

TEST_F(ChestFixture, WithEverySlotOfItsKindBusyTheChestStaysOpenWhereItIs) {
    // The arrow slot remains free, so this also shows that a chest does not fall back on a slot of
    // another kind.
    Slot().busy = true;
    chest->OpenChestInvoke();
    Touch(*hero);
    EXPECT_TRUE(chest->open);
    EXPECT_FALSE(chest->picked);
    EXPECT_EQ(attached, 0);
    // Gives a flight begun by mistake time to show as movement.
    StepFrames(world, 10);
    EXPECT_EQ(chest->GetTransform().Position(), Engine::Vec3(0, 0, 2));
}

TEST_F(ChestFixture, WhenTheHeroAndAMercenaryTouchInOneFrameTheFirstContactTakesIt) {
    chest->OpenChestInvoke();
    Touch(*mercenary);
    // The mercenary's pickup has already cleared the open flag, so the hero's contact in the same
    // frame meets a closed chest.
    Touch(*hero);
    EXPECT_TRUE(hired->haveChest);
    EXPECT_FALSE(Slot().busy);
    StepFrames(world, 30);
    EXPECT_EQ(Parent(), hired->pointThrow.Get());
}

TEST_F(ChestFixture, ACarriedChestIsDeliveredOnlyOnceTheManagerHasMarkedItOpenAgain) {
    PickUp();
    StepFrames(world, 30);
    Touch(*base); // within 0.3 s of the pickup: not yet deliverable
    EXPECT_EQ(cash.amount(), 0);
    EXPECT_EQ(Parent(), Slot().point.Get());

    chest->OpenChestInvoke(); // the manager's check: a carried chest only gets the flag
    EXPECT_TRUE(chest->open);
    EXPECT_FALSE(Animator().GetBool("open"));
    // Starting from 5 shows that the delivery adds its 30 coins to the amount and does not replace
    // it.
    cash.amount(5);
    Touch(*base);
    EXPECT_EQ(cash.amount(), 35);
    EXPECT_EQ(Parent(), nullptr); // left in the drop zone, where it hides
    EXPECT_EQ(chest->GetTransform().Position(), Slot().point->GetTransform().Position());
    // The chest is only told to hide here and stays active; switching it off is left to a listener
    // of the animation.
    EXPECT_TRUE(Animator().IsTriggerSet("Hide"));
    EXPECT_EQ(app->procent, 10);
    EXPECT_FALSE(Slot().busy);
    EXPECT_TRUE(chest->open); // the delivery clears no flag
    EXPECT_TRUE(chest->picked);
}

TEST_F(ChestFixture, AMercenarysDeliveryFreesTheHeroSlotTheChestTookLastTime) {
    PickUp();
    // Respawn does not touch the slot, so the slot is still busy when the mercenary takes the
    // chest.
    Slot().busy = true; // as if the hero's delivery had not freed it
    chest->Respawn();
    chest->OpenChestInvoke();
    Touch(*mercenary);
    EXPECT_TRUE(hired->haveChest);
    // No frame has run since the pickup, so a chest still on its way to the carrier can be
    // delivered too.
    chest->OpenChestInvoke();
    Touch(*base);
    // The chest still knows the slot it took before the respawn, and the delivery frees it whoever
    // carried the chest.
    EXPECT_FALSE(Slot().busy);
    EXPECT_EQ(cash.amount(), 30);
}

TEST_F(ChestFixture, RespawnPutsTheChestBackClosedAndSwitchedOnKeepingTheReservation) {
    PickUp();
    StepFrames(world, 30);
    chest->OpenChestInvoke();
    Touch(*base);
    // Object and collider are both switched off, so Respawn has to switch on each of them.
    chest->GetGameObject().SetActive(false); // the hide animation's listener
    chest->GetGameObject().GetComponent<Engine::BoxCollider>()->SetEnabled(false);
    chest->selected = true;
    chest->Respawn();
    EXPECT_TRUE(chest->GetGameObject().ActiveSelf());
    EXPECT_TRUE(chest->GetGameObject().GetComponent<Engine::BoxCollider>()->IsEnabled());
    EXPECT_EQ(chest->GetTransform().Position(), Engine::Vec3(0, 0, 2));
    // The angles come back from a stored rotation, so they are compared within a small distance
    // and not for equality.
    EXPECT_LT(glm::distance(chest->GetTransform().EulerAngles(), Engine::Vec3(0, 30, 0)), 1e-3f);
    EXPECT_FALSE(chest->open);
    EXPECT_FALSE(chest->picked);
    // Respawn clears open and picked but leaves the reservation to whoever made it.
    EXPECT_TRUE(chest->selected);
    EXPECT_FALSE(Animator().GetBool("open"));
}

TEST_F(ChestFixture, AReservationLapsesTenSecondsLaterUnlessTheChestIsCarriedThen) {
    chest->selected = true;
    chest->StartRoutine(chest->TimeDontSelect());
    // 9.9 s and then 0.2 s more enclose the 10 s mark from both sides.
    StepSeconds(world, 9.9f);
    EXPECT_TRUE(chest->selected);
    StepSeconds(world, 0.2f);
    EXPECT_FALSE(chest->selected);

    chest->selected = true;
    chest->StartRoutine(chest->TimeDontSelect());
    chest->picked = true; // carried when the 10 s are up: the reservation holds
    // Well past the 10 s mark, a carried chest is still reserved. Once it is put down, the same
    // routine ends the reservation within 10 s more, without being started again.
    StepSeconds(world, 25);
    EXPECT_TRUE(chest->selected);
    chest->picked = false;
    StepSeconds(world, 10);
    EXPECT_FALSE(chest->selected);
}

TEST_F(ChestFixture, TheAnimationMomentsRaiseTheirHooks) {
    // One counter for each hook, so that a call raising the wrong one is noticed; the doubled
    // close call shows that repeats are not swallowed.
    int raised[3] = {};
    Field<Engine::Event<>>(*chest, "OpenEvent").AddListener([&] { ++raised[0]; });
    Field<Engine::Event<>>(*chest, "CloseEvent").AddListener([&] { ++raised[1]; });
    Field<Engine::Event<>>(*chest, "HideEvent").AddListener([&] { ++raised[2]; });
    chest->OpenEventInvoke();
    chest->CloseEventInvole();
    chest->CloseEventInvole();
    chest->HideEventInvole();
    EXPECT_EQ(raised[0], 1);
    EXPECT_EQ(raised[1], 2);
    EXPECT_EQ(raised[2], 1);
}
