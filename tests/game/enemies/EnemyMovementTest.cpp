/*
 * Checks how enemies follow the hero, how UpEnemy raises a model at one spawn point, and how
 * ExitForest releases a group of enemies. The walking tests move the hero by hand, step the world
 * and read the agent's speed and destination beside the enemy's position. The lift tests switch a
 * pooled-style enemy on and off under different parents without stepping, since the lift follows
 * enabling and disabling. The last test builds its groups directly in the manager's list and
 * switches the barrier off.
 */
#include "game/enemies/EnemyMove.hpp"
#include "game/enemies/EnemyManager.hpp"
#include "game/enemies/ExitForest.hpp"
#include "game/enemies/UpEnemy.hpp"

#include "EnemyTestSupport.hpp"

#include "game/player/PlayerMove.hpp"

#include "engine/navigation/NavMeshSurface.hpp"
#include "engine/physics/Collider.hpp"

#include <gtest/gtest.h>

using namespace EnemyTest;
using Enemy::EnemyMove;
using Enemy::UpEnemy;

namespace {

// The enemy starts at the origin with a maxDistance of 4, so a hero at z = 4 is exactly on the
// limit.
struct WalkFixture : ::testing::Test, EnemyWorld {
    Engine::GameObject* hero = nullptr;
    Engine::NavMeshAgent* agent = nullptr;
    EnemyMove* move = nullptr;

    WalkFixture() {
        // The ground must exist for the agent to find paths. The farthest hero position used, z =
        // 25, still lies within its 60 by 60 metres.
        world.CreateGameObject("Ground").AddComponent<Engine::NavMeshSurface>().size = {60, 60};
        hero = &world.CreateGameObject("Hero");
        // Keeps the enemy from waking until player and maxDistance are set, since it looks for a
        // hero of its own when enabled without one.
        Engine::World::ConstructionScope scope(world);
        Engine::GameObject& enemy = world.CreateGameObject("Enemy");
        agent = &enemy.AddComponent<Engine::NavMeshAgent>();
        move = &enemy.AddComponent<EnemyMove>();
        SetField(*move, "player", Engine::Ref<Engine::GameObject>(hero));
        SetField(*move, "maxDistance", 4.0f);
    }
    float Distance() const { return glm::distance(hero->GetTransform().Position(), move->GetTransform().Position()); }
};

} // namespace

// The limit itself counts as too far: the enemy stands only when the distance is below 4.
TEST_F(WalkFixture, AtExactlyMaxDistanceTheEnemyWalksTowardsTheHero) {
    hero->GetTransform().SetPosition({0, 0, 4});
    world.Step(kStep);
    EXPECT_FLOAT_EQ(agent->speed, EnemyMove::kWalkSpeed);
    EXPECT_EQ(agent->Destination(), Engine::Vec3(0, 0, 4));
    EXPECT_EQ(Field<Engine::Vec3>(*move, "startPositionTarget"), Engine::Vec3(0, 0, 4));
}

TEST_F(WalkFixture, NearTheHeroItStandsKeepingItsDestinationAndWalksAgainWhenTheHeroMovesAway) {
    hero->GetTransform().SetPosition({0, 0, 12});
    StepSeconds(world, 1);
    // The hero stood 12 metres away, so a distance below 10 means more than two metres were
    // covered in that second.
    EXPECT_LT(Distance(), 12 - 2); // it has been walking
    // Two metres to the side is inside maxDistance. Only the speed drops to 0; the destination
    // stays at the old hero position, which shows that standing does not touch it.
    hero->GetTransform().SetPosition(move->GetTransform().Position() + Engine::Vec3(2, 0, 0));
    world.Step(kStep);
    EXPECT_EQ(agent->speed, 0);
    EXPECT_EQ(agent->Destination(), Engine::Vec3(0, 0, 12));
    Engine::Vec3 away = move->GetTransform().Position() + Engine::Vec3(-10, 0, 0);
    hero->GetTransform().SetPosition(away);
    world.Step(kStep);
    EXPECT_FLOAT_EQ(agent->speed, EnemyMove::kWalkSpeed);
    StepSeconds(world, 4);
    EXPECT_NEAR(Distance(), 4, 0.3f); // and stands again once within maxDistance
}

TEST_F(WalkFixture, ItRenewsItsDestinationOnlyOnceTheHeroHasGoneFarEnoughFromIt) {
    struct Case {
        const char* what;
        Engine::Vec3 first, then;
        bool renewed;
    };
    // A metre near by; a tenth of the way between them when that is more.
    const Case cases[] = {
        {"half a metre near by", {0, 0, 8}, {0.5f, 0, 8}, false},
        {"a metre and a half near by", {0, 0, 8}, {1.5f, 0, 8}, true},
        {"a metre and a half twenty-five metres off", {0, 0, 25}, {1.5f, 0, 25}, false},
        {"three and a half metres twenty-five metres off", {0, 0, 25}, {3.5f, 0, 25}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one enemy, so path and position are reset; otherwise a case would start
        // from the destination of the one before.
        move->GetGameObject().SetActive(false); // forgets its path
        move->GetTransform().SetPosition({0, 0, 0});
        move->GetGameObject().SetActive(true);
        hero->GetTransform().SetPosition(c.first);
        StepSeconds(world, 0.3f); // on its way
        ASSERT_EQ(agent->Destination(), c.first);
        // With a path under way, the check after the hero's move is about renewing a destination
        // and not about setting a first one.
        ASSERT_TRUE(agent->HasPath());
        hero->GetTransform().SetPosition(c.then);
        world.Step(kStep);
        EXPECT_EQ(agent->Destination(), c.renewed ? c.then : c.first);
    }
}

// Each step is 0.9 metres, below the metre that renews a destination. The shift is measured from
// the destination held, so it adds up: 0.9 is ignored, 1.8 is not. Measured from the hero's last
// position it would never be enough, and the hero would end 10.8 metres farther on with the enemy
// left behind.
TEST_F(WalkFixture, AHeroCreepingAwayInStepsShorterThanAMetreIsStillFollowed) {
    hero->GetTransform().SetPosition({0, 0, 8});
    StepSeconds(world, 3);
    for (int step = 1; step <= 12; ++step) {
        hero->GetTransform().SetPosition({0, 0, 8 + 0.9f * static_cast<float>(step)});
        StepSeconds(world, 1);
    }
    StepSeconds(world, 3);
    EXPECT_LT(Distance(), 4 + EnemyMove::kRenewDistance) << "it stopped short of the hero";
}

TEST_F(WalkFixture, AHeroOutOfReachIsFollowedUpToTheClosestReachablePlaceAndAlongIt) {
    // A wall across the whole ground, the hero beyond it. The enemy comes up
    // to the wall as near the hero as it can, where a hero standing off can
    // still reach it, and keeps to the hero's side as the hero walks along.
    Engine::GameObject& wall = world.CreateGameObject("Wall");
    // One metre thick around z = 10, the wall has its near face at z = 9.5, so passing z = 8 means
    // the enemy came within 1.5 metres of it. Its 60 metres of width leave no way round.
    wall.GetTransform().SetPosition({0, 1, 10});
    wall.AddComponent<Engine::BoxCollider>().size = {60, 2, 1};
    hero->GetTransform().SetPosition({0, 0, 20});
    StepSeconds(world, 6);
    // A partial path is the expected state here: the hero's own place cannot be reached, and the
    // agent must walk to the end of what can be.
    EXPECT_EQ(agent->PathStatus(), Engine::NavMeshPathStatus::PathPartial);
    EXPECT_GT(move->GetTransform().Position().z, 8.0f) << "it stopped short of the wall";
    // Eight metres sideways is well over the renewal limit at this distance, so a new partial path
    // has to be found from beside the wall.
    hero->GetTransform().SetPosition({8, 0, 20});
    StepSeconds(world, 4);
    EXPECT_GT(move->GetTransform().Position().x, 6.0f) << "it did not follow the hero along the wall";
    EXPECT_GT(move->GetTransform().Position().z, 8.0f);
}

TEST_F(WalkFixture, WithoutAHeroReferenceItFollowsTheSceneHeroFoundAtEnabling) {
    Engine::GameObject& sceneHero = world.CreateGameObject("SceneHero");
    sceneHero.GetTransform().SetPosition({6, 0, 6});
    sceneHero.AddComponent<Player::PlayerMove>();
    SetField(*move, "player", Engine::Ref<Engine::GameObject>());
    // The search for a hero runs on enabling, and the enemy was already enabled with its reference
    // set. Switching it off and on runs the search again, now with the reference empty and the
    // scene hero in place.
    move->GetGameObject().SetActive(false);
    move->GetGameObject().SetActive(true);
    world.Step(kStep);
    EXPECT_EQ(Field<Engine::Ref<Engine::GameObject>>(*move, "player").Get(), &sceneHero);
    EXPECT_EQ(agent->Destination(), Engine::Vec3(6, 0, 6));
}

TEST_F(WalkFixture, WithNoHeroAnywhereItStaysPut) {
    // No PlayerMove exists here: the enemy stays put rather than fail.
    SetField(*move, "player", Engine::Ref<Engine::GameObject>());
    // The fixture's own Hero carries no PlayerMove, so the search on enabling finds nothing and
    // the reference stays empty through the steps that follow.
    move->GetGameObject().SetActive(false);
    move->GetGameObject().SetActive(true);
    StepSeconds(world, 0.5f);
    EXPECT_EQ(move->GetTransform().Position(), Engine::Vec3(0));
}

namespace {

// The initialisers below may use world because the base class EnemyWorld is constructed before the
// members of this struct.
struct LiftFixture : ::testing::Test, EnemyWorld {
    Engine::GameObject* raised = &world.CreateGameObject("SpawnPoint (2)");
    Engine::GameObject* plain = &world.CreateGameObject("SpawnPoint (1)");
    Engine::GameObject* wrongCase = &world.CreateGameObject("spawnpoint (2)");
    Engine::GameObject* enemy = nullptr;
    Engine::GameObject* mesh = nullptr;
    Engine::GameObject* canvas = nullptr;
    UpEnemy* lift = nullptr;

    LiftFixture() {
        raised->GetTransform().SetPosition({0, 2, 0});
        Engine::World::ConstructionScope scope(world);
        enemy = &world.CreateGameObject("Enemy", plain->GetTransform());
        mesh = &world.CreateGameObject("Mesh", enemy->GetTransform());
        canvas = &world.CreateGameObject("Canvas", enemy->GetTransform());
        // The label starts at 2.5 and the model at 0, so a lift that set a fixed height instead of
        // adding 1.5 to each would show.
        canvas->GetTransform().SetLocalPosition({0, 2.5f, 0});
        lift = &enemy->AddComponent<UpEnemy>();
        SetField(*lift, "meshEnemy", Engine::Ref<Engine::GameObject>(mesh));
        SetField(*lift, "canvas", Engine::Ref<Engine::GameObject>(canvas));
        // Left switched off like an enemy waiting in its pool, so that SpawnAt is what enables it
        // at a chosen point.
        enemy->SetActive(false);
    }
    void SpawnAt(Engine::GameObject& point) {
        // The parent has to be set before the enemy is switched on, because the lift is decided at
        // enabling from where the enemy then is.
        enemy->GetTransform().SetParent(&point.GetTransform());
        enemy->GetTransform().SetPosition(point.GetTransform().Position());
        enemy->SetActive(true);
    }
    float MeshHeight() const { return mesh->GetTransform().LocalPosition().y; }
    float CanvasHeight() const { return canvas->GetTransform().LocalPosition().y; }
};

} // namespace

TEST_F(LiftFixture, AtTheRaisedSpawnPointModelAndLabelRiseOnceAndComeDownWhenDisabled) {
    SpawnAt(*raised);
    EXPECT_TRUE(lift->Lifted());
    EXPECT_FLOAT_EQ(MeshHeight(), 1.5f);
    EXPECT_FLOAT_EQ(CanvasHeight(), 4);
    enemy->SetActive(true); // enabled again while up: no second lift
    EXPECT_FLOAT_EQ(MeshHeight(), 1.5f);
    enemy->SetActive(false);
    EXPECT_FALSE(lift->Lifted());
    EXPECT_FLOAT_EQ(MeshHeight(), 0);
    EXPECT_FLOAT_EQ(CanvasHeight(), 2.5f);
    // The height must be 1.5 again and not 3: each disabling takes back what the lift added, so
    // repeated waves do not add up.
    SpawnAt(*raised); // a later wave there lifts it again
    EXPECT_FLOAT_EQ(MeshHeight(), 1.5f);
}

TEST_F(LiftFixture, AnyOtherSpawnPointOrSpellingLeavesItDown) {
    for (Engine::GameObject* point : {plain, wrongCase}) {
        SpawnAt(*point);
        EXPECT_FALSE(lift->Lifted()) << point->GetName();
        EXPECT_FLOAT_EQ(MeshHeight(), 0);
        enemy->SetActive(false);
        // Disabling must lower only what was lifted; an unconditional descent would leave the
        // model at -1.5.
        EXPECT_FLOAT_EQ(MeshHeight(), 0);
    }
}

TEST(ExitForestTest, SwitchingTheBarrierOffClearsNotAvailableOnTheWholeGroupPooledMembersIncluded) {
    EnemyWorld rig;
    auto& manager = rig.world.CreateGameObject("EnemyManager").AddComponent<Enemy::EnemyManager>();
    // The groups and pools are filled by hand and the world is never stepped, so the pools hold
    // just the members put in here.
    manager.enemies.resize(2);
    std::vector<Enemy::EnemyHealth*> members;
    for (int i = 0; i < 3; ++i) {
        Enemy::EnemyHealth& member = rig.MakeEnemy(1);
        member.NotAvailable = true;
        manager.enemies[1].pool.emplace_back(member.GetGameObject());
        members.push_back(&member);
    }
    members[2]->GetGameObject().SetActive(false); // waiting in its pool
    Enemy::EnemyHealth& otherGroup = rig.MakeEnemy(1);
    otherGroup.NotAvailable = true;
    manager.enemies[0].pool.emplace_back(otherGroup.GetGameObject());

    Enemy::ExitForest* barrier = nullptr;
    {
        // The barrier must not wake before it knows its manager and group.
        Engine::World::ConstructionScope scope(rig.world);
        barrier = &rig.world.CreateGameObject("Barrier").AddComponent<Enemy::ExitForest>();
        SetField(*barrier, "enemyManager", Engine::Ref<Enemy::EnemyManager>(manager));
        // Counts from zero: 1 selects enemies[1], the group with the three members, while
        // enemies[0] serves as the control that must keep its flag.
        SetField(*barrier, "countEnemygroup", std::int32_t{1});
    }
    // The flags are checked right after this call with no step between, so the clearing has to
    // happen during the switching off itself.
    barrier->GetGameObject().SetActive(false);
    for (auto* member : members) EXPECT_FALSE(member->NotAvailable);
    EXPECT_TRUE(otherGroup.NotAvailable);
}
