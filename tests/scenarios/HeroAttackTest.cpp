// The whole loop on the shipped level, driven only by a finger: the hero
// fetches arrows at the arrow generator, walks into the forest towards group
// 0, turns to its enemy and shoots it by itself; the enemy dies and goes with
// a cloud, the group's chest opens, the hero carries it home and the cash
// grows by the chest's coins.
#include "game/combat/PlayerDamage.hpp"
#include "game/items/Inventory.hpp"
#include "tests/scenarios/LevelRun.hpp"

#include <gtest/gtest.h>

using ScenarioTest::LevelRun;

namespace {

int CarriedArrows(LevelRun& run) {
    for (const Items::ArrowData& stack : run.At("Hero").GetComponent<Items::Inventory>()->Items)
        if (stack.typeItems == Items::TypeItems::Arrow) return stack.amount;
    return 0;
}

int PlayingClouds(LevelRun& run) {
    int playing = 0;
    for (auto& cloud : run.At("CloudManager").Children()) playing += cloud->ActiveSelf() ? 1 : 0;
    return playing;
}

} // namespace

TEST(HeroAttack, TheHeroArmsItselfShootsGroupZerosEnemyAndCarriesTheChestHomeForItsCoins) {
    TestSupport::TempFolder folder;
    LevelRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(0.2f);
    ASSERT_EQ(run.Up(0).size(), 1u);
    Enemy::EnemyHealth& enemy = *run.Up(0)[0];
    ASSERT_EQ(enemy.typeItems, Items::TypeItems::Arrow);
    const int hitPoints = enemy.HitPoints();
    PlayerDamage& attack = *run.At("Hero").GetComponent<PlayerDamage>();
    Engine::Animator& animator = *run.At("Hero").GetComponent<Engine::Animator>();

    // To the arrow generator, and stay until a few batches have hopped over.
    Engine::Vec3 generator = run.At("ArrowGenerator").GetTransform().Position();
    run.DragHero({generator}, [&] { return LevelRun::Flat(run.HeroPosition(), generator) < 1.2f; });
    run.Until([&] { return CarriedArrows(run) >= 6; }, 8);
    const int armed = CarriedArrows(run);
    ASSERT_GE(armed, hitPoints) << "the generator handed out too few arrows";
    EXPECT_EQ(attack.CurrentTarget.Get(), nullptr) << "nothing to shoot in the camp";

    // Up the path into the forest and towards the clearing, until the hero has
    // the enemy in its sights; the finger lets go there.
    Engine::Vec3 clearing = enemy.GetTransform().Position();
    run.DragHero({{0, 0, 12}, {0, 0, 20}, {-3, 0, 24}, clearing},
                 [&] { return attack.CurrentTarget.Get() == &enemy.GetGameObject(); });
    ASSERT_EQ(attack.CurrentTarget.Get(), &enemy.GetGameObject())
        << "the hero never saw the enemy; it stands at " << run.HeroPosition().x << ", " << run.HeroPosition().z;
    EXPECT_TRUE(animator.GetBool("AttackAvailable")) << "arrows in hand: the bow attack";
    EXPECT_FALSE(animator.GetBool("ThrowAvailable"));

    // The hero turns to the enemy and shoots until it is down.
    float shot = run.Until([&] { return !enemy.alive; }, 8);
    EXPECT_LT(shot, 8) << "the enemy still has " << enemy.HitPoints() << " hit points";
    EXPECT_EQ(enemy.HitPoints(), 0) << "one point per arrow";
    EXPECT_EQ(CarriedArrows(run), armed - hitPoints) << "one arrow spent per hit";
    Engine::Vec3 toEnemy = Engine::Normalized(enemy.GetTransform().Position() - run.HeroPosition());
    EXPECT_GT(glm::dot(Engine::Normalized(run.At("Hero").GetTransform().Forward()), toEnemy), 0.9f)
        << "the hero faces its target";

    // It goes 1.6 s after its death, with a cloud; the attack stops.
    const int cloudsBefore = PlayingClouds(run);
    run.Until([&] { return !enemy.GetGameObject().ActiveSelf(); }, 2);
    EXPECT_FALSE(enemy.GetGameObject().ActiveSelf());
    EXPECT_GT(PlayingClouds(run), cloudsBefore) << "a cloud where the enemy was";
    run.Seconds(0.25f);
    EXPECT_FALSE(animator.GetBool("AttackAvailable"));
    EXPECT_EQ(attack.CurrentTarget.Get(), nullptr);

    // The cleared group's chest opens; the hero fetches it and carries it home.
    DowerChest& chest = run.Chest();
    run.Until([&] { return chest.open; }, 1);
    ASSERT_TRUE(chest.open) << "the group check opens the chest";
    const int coins = chest.coins;
    run.DragHero({chest.GetTransform().Position()}, [&] { return chest.picked; });
    ASSERT_TRUE(chest.picked) << "the hero stands at " << run.HeroPosition().x << ", " << run.HeroPosition().z;
    const int before = run.Gold().amount();
    Engine::Vec3 dropZone = run.At("DropZone").GetTransform().Position();
    run.DragHero({{-2, 0, 24}, {0, 0, 21}, {0, 0, 12}, {0, 0, 3}, dropZone},
                 [&] { return run.Gold().amount() != before; });
    EXPECT_EQ(run.Gold().amount(), before + coins) << "the chest pays its coins at the drop zone";
}
