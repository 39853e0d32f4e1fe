// The shipped level, run headless through the game's session: sword enemies
// of the forest's second group, which follow the hero everywhere and never
// hurt it, close round the hero where it stands against the rock of the
// camp's gold mine. Whichever way a finger pushes the joystick, the hero
// walks out of the crowd within a few seconds - except into the rock, which
// still holds it.
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/physics/CharacterController.hpp"
#include "tests/scenarios/LevelRun.hpp"

#include <gtest/gtest.h>

#include <array>

namespace {

using ScenarioTest::LevelRun;

// The south face of GoldMine1's rock lies at z = 9.5 (x 9.5..12.5), the camp's
// east fence at about x = 12.8; the hero's capsule (radius 0.4) touches the
// rock here.
constexpr Engine::Vec3 kAgainstTheRock{10.2f, 0, 9.1f};
// Three bodies (radius 0.45) touching the hero west, south and east: with the
// rock north, the gaps between them are far narrower than the hero.
constexpr std::array<Engine::Vec3, 3> kCrowd{{{9.35f, 0, 9.1f}, {10.2f, 0, 8.25f}, {11.05f, 0, 9.1f}}};

// Whether the hero's capsule reaches into the rock (its face, less a little slack).
bool IntoTheRock(Engine::Vec3 hero) { return hero.x > 9.5f && hero.x < 12.5f && hero.z > kAgainstTheRock.z + 0.01f; }

struct Push {
    const char* name;
    Engine::Vec2 stick; // on screen, which maps to world x and z
};

} // namespace

TEST(HeroInACrowd, SwordEnemiesCrowdingItAgainstARockNeverPinTheHeroButTheRockStillHolds) {
    TestSupport::TempFolder folder;
    LevelRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Manager().LoadData(R"({"enemyCounts":[1,3],"activeBigEnemy":false})");
    run.Seconds(0.2f);
    std::vector<Enemy::EnemyHealth*> swords = run.Up(1);
    ASSERT_EQ(swords.size(), kCrowd.size());

    Engine::GameObject& hero = run.At("Hero");
    const Engine::Vec2 middle(App::kHeadlessScreenWidth / 2.0f, App::kHeadlessScreenHeight / 2.0f);
    const Push pushes[] = {
        {"west", {-1, 0}}, {"south-west", {-1, -1}}, {"south", {0, -1}},      {"south-east", {1, -1}},
        {"east", {1, 0}},  {"north-east", {1, 1}},   {"north-west", {-1, 1}},
    };
    for (const Push& push : pushes) {
        SCOPED_TRACE(push.name);
        hero.GetTransform().SetPosition(kAgainstTheRock);
        for (std::size_t i = 0; i < kCrowd.size(); ++i)
            swords[i]->GetGameObject().GetComponent<Engine::NavMeshAgent>()->Warp(kCrowd[i]);
        run.Seconds(0.1f);
        for (std::size_t i = 0; i < kCrowd.size(); ++i)
            ASSERT_LT(LevelRun::Flat(swords[i]->GetTransform().Position(), kCrowd[i]), 0.05f)
                << "the crowd stands still round the hero, as near ones do";

        const Engine::Vec2 way = glm::normalize(push.stick);
        run.Pointer(App::TimelineEventType::PointerDown, middle);
        run.Pointer(App::TimelineEventType::PointerMove, middle + way * 100.0f);
        bool intoTheRock = false;
        float out = run.Until(
            [&] {
                intoTheRock = intoTheRock || IntoTheRock(run.HeroPosition());
                return LevelRun::Flat(run.HeroPosition(), kAgainstTheRock) > 2;
            },
            4);
        run.Pointer(App::TimelineEventType::PointerUp, middle + way * 100.0f);
        EXPECT_LT(out, 4) << "the hero stayed pinned at " << run.HeroPosition().x << ", " << run.HeroPosition().z;
        EXPECT_FALSE(intoTheRock);
        run.Seconds(0.5f); // the hero glides to a halt
    }

    // Straight at the rock: it does not give way.
    hero.GetTransform().SetPosition(kAgainstTheRock);
    run.Pointer(App::TimelineEventType::PointerDown, middle);
    run.Pointer(App::TimelineEventType::PointerMove, middle + Engine::Vec2(0, 100));
    run.Seconds(2);
    run.Pointer(App::TimelineEventType::PointerUp, middle + Engine::Vec2(0, 100));
    EXPECT_FALSE(IntoTheRock(run.HeroPosition())) << run.HeroPosition().z;
}

TEST(HeroInACrowd, EveryEnemyOfTheLevelIsOnALayerTheHeroWalksThrough) {
    TestSupport::TempFolder folder;
    LevelRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(0.2f);
    const Engine::CharacterController& mover = *run.At("Hero").GetComponent<Engine::CharacterController>();
    const auto passes = static_cast<std::uint32_t>(mover.excludeLayers);
    for (const char* manager : {"ForestEnemies", "RavineEnemies", "HighlandEnemies"}) {
        std::size_t members = 0;
        for (auto& group : run.At(manager).GetComponent<Enemy::EnemyManager>()->enemies)
            for (auto& member : group.pool) {
                ++members;
                EXPECT_TRUE(Engine::Layers::InMask(passes, member->GetLayer())) << member->Path();
            }
        EXPECT_GT(members, 0u) << manager;
    }
}
