// The hero's target choice and attack cycle in a small world: a hero with its
// eye, hand models, inventory and animator, enemies and bosses with their
// colliders on their roots, item pools for the projectiles.
#include "game/combat/PlayerDamage.hpp"

#include "game/combat/ArrowScript.hpp"
#include "game/combat/BossHealth.hpp"
#include "game/combat/BossManager.hpp"
#include "game/combat/EnemyHealth.hpp"
#include "game/enemies/EnemyManager.hpp"
#include "game/items/Inventory.hpp"
#include "game/items/PoolItems.hpp"
#include "tests/game/GameDataFixture.hpp"

#include "engine/animation/AnimatorControllerLoader.hpp"
#include "engine/physics/Collider.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Items::TypeItems;
using namespace GameTest;

namespace {

// The one state has no clip and no transitions, so nothing here plays an attack. The tests call
// ShowProjectile and AttackCallback themselves and read the two bools as the hero's code left
// them.
const char* const kHeroAnimator = R"({"parameters": [{"name": "AttackAvailable", "type": "bool", "default": false},
  {"name": "ThrowAvailable", "type": "bool", "default": false}], "states": [{"name": "Idle"}]})";

template <class T> using Ref = Engine::Ref<T>;
using ObjectRefs = std::vector<Ref<Engine::GameObject>>;

struct AttackFixture : ::testing::Test {
    Engine::World world;
    // The fixture owns the controller; the hero's Animator is given only the bare pointer.
    std::unique_ptr<Engine::AnimatorController> controller =
        Engine::ReadAnimatorController(kHeroAnimator, "Hero.json", Engine::StateMachineBehaviourFactory{});
    Items::WeaponData weapons;
    Engine::GameObject* hero = nullptr;
    Engine::GameObject* eye = nullptr;
    PlayerDamage* damage = nullptr;
    Items::Inventory* inventory = nullptr;
    Engine::Animator* animator = nullptr;
    Items::PoolItems* pools = nullptr;
    Enemy::EnemyManager* manager = nullptr;
    BossManager* bosses = nullptr;
    std::vector<Engine::GameObject*> hands; // arrow, bow, sword, suriken, axe

    AttackFixture() {
        world.CreateScene("Level");
        world.System<Engine::SceneLoader>().Configure(Registry(), {});
        weapons.weapons = {{{}, TypeItems::Arrow, "Icons/Arrow", 3}, {{}, TypeItems::Sword, "Icons/Sword", 3}};
        // Must come before the hero is wired, because the hero's "pool" field is filled from
        // `pools`.
        MakePools();
        // The enemy manager sleeps: the tests lay out its pools themselves.
        Engine::GameObject& managers = world.CreateGameObject("Enemies");
        // Switched off before the component is added, so the manager is never attached to an
        // active object.
        managers.SetActive(false);
        manager = &managers.AddComponent<Enemy::EnemyManager>();
        // Two groups, so that group order can be told from the order of creation. AddEnemy indexes
        // this list with its `group`, which must therefore be 0 or 1.
        manager->enemies.resize(2);
        bosses = &world.CreateGameObject("Bosses").AddComponent<BossManager>();

        // The scope stays open to the end of the constructor and covers both the adding of the
        // hero's components and the wiring of their fields. Keep new wiring inside it.
        Engine::World::ConstructionScope scope(world);
        hero = &world.CreateGameObject("Hero");
        hero->SetTag("Player");
        eye = &world.CreateGameObject("Eye", hero->GetTransform());
        // The colliders made below stand on the ground and are 2 or 3 high, so a level line from a
        // height of 1.4 meets them all.
        eye->GetTransform().SetLocalPosition({0, 1.4f, 0});
        for (const char* name : {"arrow", "bow", "sword", "suriken", "axe"}) {
            Engine::GameObject& hand = world.CreateGameObject(name, hero->GetTransform());
            hand.GetTransform().SetLocalPosition({0.4f, 1.2f, 0.3f});
            // Only the bow starts out shown; the other four hands are hidden until a projectile is
            // taken up.
            hand.SetActive(std::string(name) == "bow");
            hands.push_back(&hand);
        }
        inventory = &hero->AddComponent<Items::Inventory>();
        animator = &hero->AddComponent<Engine::Animator>(controller.get());
        damage = &hero->AddComponent<PlayerDamage>();
        FieldOf<Ref<Engine::Animator>>(*damage, "animator") = animator;
        FieldOf<Ref<Engine::GameObject>>(*damage, "enemyEye") = eye;
        FieldOf<Ref<Items::PoolItems>>(*damage, "pool") = pools;
        FieldOf<Ref<BossManager>>(*damage, "bossManager") = bosses;
        FieldOf<std::vector<Ref<Enemy::EnemyManager>>>(*damage, "enemyManagers") = {manager};
        // Same order as the names used to fill `hands`, because the next line pairs them by index.
        // A name moved in one list alone would put the wrong model into a field.
        const char* fields[] = {"arrow", "bow", "sword", "suriken", "axe"};
        for (std::size_t i = 0; i < hands.size(); ++i) FieldOf<Ref<Engine::GameObject>>(*damage, fields[i]) = hands[i];
    }

    // Two projectiles of each weapon kind.
    void MakePools() {
        // Each kind gets two ArrowScript objects, swords and axes included; what tells them apart
        // is `typeItems`. Two is also the limit that the test without a free projectile relies on.
        Engine::GameObject& holder = world.CreateGameObject("Pools");
        std::vector<Items::ItemsPoolData> data;
        for (TypeItems kind : {TypeItems::Arrow, TypeItems::Sword, TypeItems::StarSmall, TypeItems::BigAxe}) {
            Items::ItemsPoolData pool;
            pool.type = kind;
            for (int i = 0; i < 2; ++i) {
                Engine::GameObject& object = world.CreateGameObject("Item", holder.GetTransform());
                auto& item = object.AddComponent<Items::ArrowScript>();
                item.weapon = &weapons;
                item.typeItems = kind;
                // At 60 units a second and 0.02 s a frame a projectile covers 1.2 units per frame,
                // so an enemy 6 away is reached in about 5 frames and one 12 away in about 10.
                FieldOf<float>(item, "flightSpeed") = 60;
                // An inactive object is a free one; Flying counts the active ones.
                object.SetActive(false);
                pool.listItems.emplace_back(item);
            }
            data.push_back(std::move(pool));
        }
        Engine::World::ConstructionScope scope(world);
        pools = &holder.AddComponent<Items::PoolItems>();
        // The list is filled while the scope is open, after the items it refers to have been made.
        FieldOf<std::vector<Items::ItemsPoolData>>(*pools, "itemsPools") = std::move(data);
    }

    // An enemy of `kind` with `hitPoints`, its collider on its root, listed in `group`'s pool.
    Enemy::EnemyHealth& AddEnemy(Engine::Vec3 position, TypeItems kind = TypeItems::Arrow, int hitPoints = 3,
                                 int group = 0) {
        // The hit points and kind are set inside this scope, together with the adding of the
        // component, so that the enemy starts its life with them.
        Engine::World::ConstructionScope scope(world);
        Engine::GameObject& object = world.CreateGameObject("Enemy");
        object.SetTag("Enemy");
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<Engine::BoxCollider>();
        box.size = {1, 2, 1};
        // Half the height, so the box stands on the root: it spans 0 to 2 above the enemy's
        // position.
        box.center = {0, 1, 0};
        auto& enemy = object.AddComponent<Enemy::EnemyHealth>();
        enemy.typeItems = kind;
        // The field is looked up by this exact spelling; correcting it here alone would break the
        // lookup.
        FieldOf<std::int32_t>(enemy, "heathPoints") = hitPoints;
        // The hero copies the pools into its own list once, in the second frame. An enemy added
        // later has to be put into that list by the test.
        manager->enemies[static_cast<std::size_t>(group)].pool.emplace_back(object);
        return enemy;
    }
    BossHealth& AddBoss(Engine::Vec3 position, std::vector<std::pair<TypeItems, int>> sections) {
        Engine::World::ConstructionScope scope(world);
        Engine::GameObject& object = world.CreateGameObject("Boss");
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<Engine::BoxCollider>();
        box.size = {2, 3, 2};
        box.center = {0, 1.5f, 0};
        auto& boss = object.AddComponent<BossHealth>();
        // One section per pair, in the order given, so `healths[0]` is the first pair of the call.
        for (auto [kind, hitPoints] : sections) {
            HealthBoss section;
            section.typeItems = kind;
            section.hitPoints = hitPoints;
            boss.healths.push_back(std::move(section));
        }
        bosses->bosses.emplace_back(object);
        return boss;
    }
    // A plain collider without tag or health: it can stop the sight ray but is never a candidate.
    // It is 4 wide and 0.5 thick, centred on the given spot.
    Engine::GameObject& AddWall(Engine::Vec3 position) {
        Engine::GameObject& wall = world.CreateGameObject("Wall");
        wall.GetTransform().SetPosition(position);
        auto& box = wall.AddComponent<Engine::BoxCollider>();
        box.size = {4, 3, 0.5f};
        box.center = {0, 1.5f, 0};
        return wall;
    }

    void Frames(int count) {
        // At 0.02 s a frame, 10 frames make the 0.2 s between two view passes. The first pass
        // falls in frame 1, while the list is still empty, so the second one, the first that can
        // choose, comes in frame 11.
        for (int i = 0; i < count; ++i) world.Step(0.02f);
    }
    // Into the game far enough for the list to be filled and a second view pass to have run.
    void Begin() { Frames(11); }
    // Until the next view pass has run.
    void NextPass() { Frames(10); }
    Engine::GameObject* Target() const { return damage->CurrentTarget.Get(); }
    bool Shooting() const { return animator->GetBool("AttackAvailable"); }
    bool Throwing() const { return animator->GetBool("ThrowAvailable"); }
    // Gives the first stack of the kind. A spent stack and a missing one both read 0.
    int Carried(TypeItems kind) const {
        for (const Items::ArrowData& stack : inventory->Items)
            if (stack.typeItems == kind) return stack.amount;
        return 0;
    }
    int HandsShown() const {
        int shown = 0;
        // Index 1 is the bow, which is shown all the time and would otherwise be counted as a
        // taken-up projectile.
        for (std::size_t i = 0; i < hands.size(); ++i) shown += i != 1 && hands[i]->ActiveSelf();
        return shown;
    }
    int Flying(TypeItems kind) {
        int flying = 0;
        for (Items::ArrowScript* item : world.FindComponents<Items::ArrowScript>(*world.ActiveScene()))
            flying += item->typeItems == kind && item->GetGameObject().ActiveSelf();
        return flying;
    }
};

} // namespace

TEST_F(AttackFixture, TheTargetListIsFilledOneFrameInManagersGroupsAndPoolOrderThenBosses) {
    // Made first but put into group 1, so a list in order of creation would fail the comparison
    // below.
    Enemy::EnemyHealth& second = AddEnemy({0, 0, 6}, TypeItems::Arrow, 3, 1);
    Enemy::EnemyHealth& first = AddEnemy({0, 0, 5});
    BossHealth& boss = AddBoss({0, 0, 8}, {{TypeItems::Arrow, 1}});
    auto& list = FieldOf<ObjectRefs>(*damage, "target");
    Frames(1);
    EXPECT_TRUE(list.empty()) << "the first pass runs before the list is filled";
    EXPECT_EQ(Target(), nullptr);
    Frames(1);
    EXPECT_EQ(list, (ObjectRefs{&first.GetGameObject(), &second.GetGameObject(), &boss.GetGameObject()}));
    AddEnemy({0, 0, 3});
    // Two more view passes, which would be enough for a list refreshed with each pass to pick up
    // the third enemy.
    Frames(20);
    EXPECT_EQ(list.size(), 3u) << "never rebuilt";
}

TEST_F(AttackFixture, OfTwoEnemiesAtTheSameDistanceTheEarlierInTheListWins) {
    // Mirrored positions: both enemies are the square root of 4 + 64 away, so only their order in
    // the list can decide.
    Enemy::EnemyHealth& left = AddEnemy({-2, 0, 8});
    Enemy::EnemyHealth& right = AddEnemy({2, 0, 8});
    Begin();
    EXPECT_EQ(Target(), &left.GetGameObject());

    // The same pair the other way round in the list.
    manager->enemies[0].pool = {&right.GetGameObject(), &left.GetGameObject()};
    // The hero works from its own copy of the list, so swapping the manager's pool alone would
    // change nothing.
    FieldOf<ObjectRefs>(*damage, "target") = manager->enemies[0].pool;
    NextPass();
    EXPECT_EQ(Target(), &right.GetGameObject());
}

TEST_F(AttackFixture, ExactlyAtTheRangeAndExactlyOnTheConesEdgePasses) {
    // (3, 0, 4) lies 5 away; the cosine to the forward view is 0.8.
    struct Case {
        float attackDistance;
        float fov;
        bool chosen;
    };
    // Both limits are inclusive: 5 passes a range of 5, and a cosine of 0.8 passes a limit of 0.8.
    // FOV is thus a smallest cosine and not an angle, and raising it narrows the cone.
    for (Case c : {Case{5, 0.8f, true}, Case{4.999f, 0.8f, false}, Case{5, 0.8001f, false}}) {
        SCOPED_TRACE(testing::Message() << "range " << c.attackDistance << ", FOV " << c.fov);
        FieldOf<float>(*damage, "attackDistance") = c.attackDistance;
        FieldOf<float>(*damage, "FOV") = c.fov;
        // Only the first case adds the enemy and waits for the list; the later ones keep it and
        // wait for one more pass under the new limits.
        if (manager->enemies[0].pool.empty()) {
            AddEnemy({3, 0, 4});
            Begin();
        } else {
            NextPass();
        }
        EXPECT_EQ(Target() != nullptr, c.chosen);
    }
}

TEST_F(AttackFixture, AnEnemyBehindAWallOrBehindAnotherEnemyIsNotChosen) {
    Enemy::EnemyHealth& behind = AddEnemy({0, 0, 10});
    Engine::GameObject& wall = AddWall({0, 0, 5});
    Begin();
    EXPECT_EQ(Target(), nullptr) << "behind the wall";

    wall.SetActive(false);
    NextPass();
    EXPECT_EQ(Target(), &behind.GetGameObject());

    // Another enemy in front, whose collider the ray hits first.
    Enemy::EnemyHealth& front = AddEnemy({0.2f, 0, 6});
    // The box in front is 1 wide and centred at 0.2, so it covers -0.3 to 0.7 and crosses the line
    // to the enemy behind. Leaving it out of the list makes it an obstacle only.
    FieldOf<ObjectRefs>(*damage, "target") = {&behind.GetGameObject()};
    NextPass();
    EXPECT_EQ(Target(), nullptr) << "the sight ray ends in the enemy in front";
    FieldOf<ObjectRefs>(*damage, "target") = {&behind.GetGameObject(), &front.GetGameObject()};
    NextPass();
    EXPECT_EQ(Target(), &front.GetGameObject()) << "the one in front passes on its own";
}

TEST_F(AttackFixture, ASwordEnemyWhileCarryingOnlyArrowsIsTheTargetButTheAttackIsOff) {
    Enemy::EnemyHealth& enemy = AddEnemy({0, 0, 6}, TypeItems::Sword);
    inventory->AddArrow(5, 1, TypeItems::Arrow);
    Begin();
    // Choosing a target does not ask what is carried; only the two attack bools depend on it.
    EXPECT_EQ(Target(), &enemy.GetGameObject()) << "the body still turns to it";
    EXPECT_FALSE(Shooting());
    EXPECT_FALSE(Throwing());

    // The first argument is the number of items, here a single sword.
    inventory->AddArrow(1, 2, TypeItems::Sword);
    NextPass();
    // Swords are thrown and arrows shot, and the bool of the other way of attacking stays off.
    EXPECT_TRUE(Throwing());
    EXPECT_FALSE(Shooting());
    EXPECT_EQ(damage->currentWeaponType, TypeItems::Sword);
}

TEST_F(AttackFixture, TheLastArrowIsSpentAndTheNextPassTurnsTheAttackOff) {
    Enemy::EnemyHealth& enemy = AddEnemy({0, 0, 6}, TypeItems::Arrow, 3);
    inventory->AddArrow(1, 1, TypeItems::Arrow);
    Begin();
    ASSERT_TRUE(Shooting());
    damage->ShowProjectile();
    EXPECT_TRUE(hands[0]->ActiveSelf()) << "the arrow in the hand";

    damage->AttackCallback();
    EXPECT_FALSE(hands[0]->ActiveSelf());
    EXPECT_EQ(Carried(TypeItems::Arrow), 0);
    EXPECT_EQ(Flying(TypeItems::Arrow), 1);
    // Ten frames cover both the flight over 6 units, about 5 frames, and the next view pass, which
    // sees the empty stack.
    Frames(10);
    EXPECT_EQ(FieldOf<std::int32_t>(enemy, "heathPoints"), 2) << "1 point, whatever the weapon's damage";
    EXPECT_FALSE(Shooting()) << "the stack holds 0 at the next pass";
    EXPECT_EQ(Target(), &enemy.GetGameObject());

    damage->AttackCallback(); // a cycle still under way: the stack is empty
    Frames(10);
    EXPECT_EQ(Flying(TypeItems::Arrow), 0) << "nothing is made from nothing";
    EXPECT_EQ(FieldOf<std::int32_t>(enemy, "heathPoints"), 2);
}

TEST_F(AttackFixture, AReleaseSpendsNothingWhenTheKindInHandNoLongerMatchesOrTheTargetIsGone) {
    Enemy::EnemyHealth& enemy = AddEnemy({0, 0, 6}, TypeItems::Arrow);
    inventory->AddArrow(4, 1, TypeItems::Arrow);
    // Both kinds are in stock, so the release below can be refused only because the kinds do not
    // match, not for want of a sword.
    inventory->AddArrow(4, 1, TypeItems::Sword);
    Begin();
    ASSERT_TRUE(Shooting());

    // No frame runs before the release, so it is AttackCallback itself that compares the kinds and
    // turns the attack off, without waiting for a view pass.
    enemy.typeItems = TypeItems::Sword; // a new draw since the last pass
    damage->AttackCallback();
    EXPECT_FALSE(Shooting());
    EXPECT_EQ(Carried(TypeItems::Arrow), 4);
    EXPECT_EQ(Carried(TypeItems::Sword), 4);

    enemy.typeItems = TypeItems::Arrow;
    NextPass();
    ASSERT_TRUE(Shooting());
    // Again no frame in between: the target was chosen by the last pass, and the release has to
    // notice that it has gone.
    enemy.GetGameObject().SetActive(false);
    damage->AttackCallback();
    EXPECT_EQ(Carried(TypeItems::Arrow), 4);
    EXPECT_EQ(Flying(TypeItems::Arrow), 0);
}

TEST_F(AttackFixture, AReleaseWithoutAFreeProjectileSpendsTheItemAndLaunchesNothing) {
    // At 12 away the flight takes about 10 frames, and the three releases follow each other
    // without a frame, so no arrow can be back in time for the third.
    Enemy::EnemyHealth& enemy = AddEnemy({0, 0, 12}, TypeItems::Arrow, 10);
    inventory->AddArrow(5, 1, TypeItems::Arrow);
    Begin();
    for (int i = 0; i < 3; ++i) damage->AttackCallback(); // both arrows are still on their way at the third
    // Three releases take 5 down to 2, although only two arrows left the pool.
    EXPECT_EQ(Carried(TypeItems::Arrow), 2);
    EXPECT_EQ(Flying(TypeItems::Arrow), 2);
    Frames(30);
    // The two arrows that flew take 1 point each: 10 - 2 = 8.
    EXPECT_EQ(FieldOf<std::int32_t>(enemy, "heathPoints"), 8);
}

TEST_F(AttackFixture, ABossArrowThreeSwordTwoWithOnlySwordsIsThrownAtUntilTheSwordSectionIsDown) {
    BossHealth& boss = AddBoss({0, 0, 7}, {{TypeItems::Arrow, 3}, {TypeItems::Sword, 2}});
    // No arrows are carried, so the first section cannot be attacked, and the choice has to move
    // on to the sword section.
    inventory->AddArrow(5, 2, TypeItems::Sword);
    Begin();
    EXPECT_EQ(Target(), &boss.GetGameObject());
    EXPECT_TRUE(Throwing());
    EXPECT_EQ(damage->currentWeaponType, TypeItems::Sword);

    for (int i = 0; i < 2; ++i) {
        damage->ShowProjectile();
        EXPECT_TRUE(hands[2]->ActiveSelf()) << "the sword in the hand";
        damage->AttackCallback();
        // The flight over 7 units takes about 5 frames less the depth of the box, so the first
        // sword is landing before the second is thrown.
        Frames(5);
    }
    Frames(10);
    // A hit counts only for the section of its own kind, so the arrow section keeps its 3 while
    // the swords take the other from 2 to 0.
    EXPECT_EQ(boss.healths[0].hitPoints, 3);
    EXPECT_EQ(boss.healths[1].hitPoints, 0) << "each sword deals 1 to the sword section";
    EXPECT_EQ(Carried(TypeItems::Sword), 3);
    NextPass();
    EXPECT_FALSE(Throwing()) << "no arrows for the living arrow section";
    EXPECT_FALSE(Shooting());
    // One section at 0 does not end the boss while the other still has hit points.
    EXPECT_TRUE(boss.alive());
}

TEST_F(AttackFixture, WithNoTargetInViewTheAttackIsOffAndTheHandsEmptyWithinAFifthOfASecond) {
    Enemy::EnemyHealth& enemy = AddEnemy({0, 0, 6}, TypeItems::Sword);
    inventory->AddArrow(3, 2, TypeItems::Sword);
    Begin();
    damage->ShowProjectile();
    ASSERT_TRUE(Throwing());
    ASSERT_EQ(HandsShown(), 1);

    enemy.GetGameObject().SetActive(false);
    // Exactly one interval between passes, so the pass that finds nobody must also clear the hands
    // and both bools.
    Frames(10); // 0.2 s
    EXPECT_EQ(Target(), nullptr);
    EXPECT_FALSE(Throwing());
    EXPECT_FALSE(Shooting());
    EXPECT_EQ(HandsShown(), 0);
    EXPECT_TRUE(hands[1]->ActiveSelf()) << "the bow is never switched here";
}

TEST_F(AttackFixture, ADyingEnemyKeepsTheAttackStateAndDropsOutOfSightWithItsCollider) {
    Enemy::EnemyHealth& enemy = AddEnemy({0, 0, 6}, TypeItems::Arrow, 1);
    inventory->AddArrow(5, 1, TypeItems::Arrow);
    Begin();
    damage->AttackCallback();
    Frames(5);
    // Precondition for the rest: the single hit point is gone, but the object stays on for the 1.6
    // s of its death. Only about 0.3 s pass here, so the target is lost through the collider and
    // not through the disabling.
    ASSERT_FALSE(enemy.alive);
    NextPass();
    EXPECT_EQ(Target(), nullptr) << "its collider is off while it dies";
    EXPECT_FALSE(Shooting());
}

TEST_F(AttackFixture, AHeroDestroyedWhileItsArrowFliesEndsTheFlightWithoutAHit) {
    Enemy::EnemyHealth& enemy = AddEnemy({0, 0, 12}, TypeItems::Arrow, 3);
    inventory->AddArrow(5, 1, TypeItems::Arrow);
    Begin();
    damage->AttackCallback();
    // Two frames bring the arrow about 2.4 of the 12 units along, so it is still well short of the
    // enemy when its thrower is destroyed.
    Frames(2);
    ASSERT_EQ(Flying(TypeItems::Arrow), 1);
    world.Destroy(*hero);
    // Three times the flight time, so an arrow that carried on would have hit by now.
    Frames(30);
    EXPECT_EQ(Flying(TypeItems::Arrow), 0) << "back in its pool";
    EXPECT_EQ(FieldOf<std::int32_t>(enemy, "heathPoints"), 3);
}

// What is under test happens after the last line: taking the world down while a projectile is
// still active must not crash.
TEST_F(AttackFixture, TheWorldMayEndWithTheHerosProjectilesInTheAir) {
    AddEnemy({0, 0, 12}, TypeItems::Arrow, 3);
    inventory->AddArrow(5, 1, TypeItems::Arrow);
    Begin();
    damage->AttackCallback();
    Frames(2);
    EXPECT_EQ(Flying(TypeItems::Arrow), 1); // the fixture's world goes now
}
