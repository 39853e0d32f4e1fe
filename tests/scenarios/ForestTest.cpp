// The shipped level, run headless through the game's session: group 0 of the
// forest shows its first enemy, which dies (the hero carries no arrows, so
// the test deals the damage; HeroAttackTest has the hero shoot); its chest
// opens; a finger drags the hero into the chest, which glides onto the hero's
// chest point, and home to the drop zone, where the chest pays its coins,
// sends coins flying and hides; 5 s later the group is back one enemy larger
// with its chest. A pause saves the wave sizes, and the next start spawns
// waves of those sizes.
#include "tests/scenarios/LevelRun.hpp"

#include <gtest/gtest.h>

namespace {

using ForestRun = ScenarioTest::LevelRun;
using ScenarioTest::kFrame;
using ScenarioTest::Pause;

} // namespace

TEST(Forest, AClearedGroupsChestCarriedHomePaysAndTheGroupComesBackLargerAndSaved) {
    TestSupport::TempFolder folder;
    {
        ForestRun run(folder);
        ASSERT_FALSE(run.session.Start().has_value());
        run.Seconds(0.05f);
        EXPECT_TRUE(run.Up(0).empty()) << "the first wave waits 0.1 s";
        run.Seconds(0.1f);
        ASSERT_EQ(run.Up(0).size(), 1u);
        Enemy::EnemyHealth& first = *run.Up(0)[0];
        Engine::GameObject& spawn = run.At("Forest0SpawnPoint0");
        EXPECT_EQ(first.GetGameObject().Parent(), &spawn);
        EXPECT_LT(ForestRun::Flat(first.GetTransform().Position(), spawn.GetTransform().Position()), 1e-3f);
        EXPECT_EQ(first.typeItems, Items::TypeItems::Arrow);
        EXPECT_EQ(run.Up(1).size(), 1u);
        DowerChest& chest = run.Chest();
        EXPECT_EQ(chest.coins, 10);
        EXPECT_FALSE(chest.open);

        first.TakeDamage(3); // the hero carries nothing to attack with
        float opened = run.Until([&] { return chest.open; }, 1);
        EXPECT_LE(opened, 0.3f + kFrame) << "the group check opens the chest";

        Engine::GameObject& chestPoint = run.At("HeroChestPoint");
        Engine::Vec3 chestSpot = chest.GetTransform().Position();
        run.DragHero({{0, 0, 12}, {0, 0, 22}, {-4, 0, 26}, chestSpot}, [&] { return chest.picked; });
        ASSERT_TRUE(chest.picked) << "the hero did not reach the chest; it stands at " << run.HeroPosition().x << ", "
                                  << run.HeroPosition().z;
        run.Until([&] { return chest.GetGameObject().Parent() == &chestPoint; }, 2);
        ASSERT_EQ(chest.GetGameObject().Parent(), &chestPoint) << "the chest glides onto the hero's chest point";
        EXPECT_LT(glm::distance(chest.GetTransform().Position(), chestPoint.GetTransform().Position()), 1e-3f);

        const int before = run.Gold().amount();
        Engine::Vec3 dropZone = run.At("DropZone").GetTransform().Position();
        run.DragHero({{-2, 0, 24}, {0, 0, 21}, {0, 0, 12}, {0, 0, 3}, dropZone},
                     [&] { return run.Gold().amount() != before; });
        EXPECT_EQ(run.Gold().amount(), before + 10) << "the chest pays its coins at the drop zone";
        EXPECT_EQ(chest.GetGameObject().Parent(), nullptr);
        run.Seconds(0.2f);
        EXPECT_GT(run.FlyingCoins(), 0) << "coins fly from the chest";
        EXPECT_EQ(AppController::instance->procent, 10);
        float hidden = run.Until([&] { return !chest.GetGameObject().ActiveSelf(); }, 2);
        EXPECT_LT(hidden, 1) << "the hide animation ends with the chest switched off";

        float back = run.Until([&] { return chest.GetGameObject().ActiveSelf(); }, 8);
        EXPECT_GE(back, 5 - kFrame);
        EXPECT_LE(back, 6 + kFrame);
        EXPECT_EQ(run.Up(0).size(), 2u) << "the group is back one enemy larger";
        EXPECT_FALSE(chest.open);
        EXPECT_FALSE(chest.picked);
        EXPECT_EQ(chest.coins, 20);
        EXPECT_LT(glm::distance(chest.GetTransform().Position(), chestSpot), 1e-3f);
        EXPECT_LT(glm::distance(chest.GetTransform().LocalScale(), Engine::Vec3(1)), 1e-3f) << "shown again whole";

        Pause(run);
        EXPECT_NE(folder.Read("save.data").find(R"({"enemyCounts":[2,1],"activeBigEnemy":false})"), std::string::npos);
        EXPECT_FALSE(run.session.Quit().has_value());
    }
    {
        ForestRun run(folder);
        ASSERT_FALSE(run.session.Start().has_value());
        run.Seconds(0.15f);
        EXPECT_EQ(run.Up(0).size(), 2u) << "the saved wave sizes come back at once";
        EXPECT_EQ(run.Up(1).size(), 1u);
        EXPECT_EQ(run.Chest().coins, 20);
    }
}

TEST(Forest, TheRaisedSpawnPointLiftsItsEnemyAndAFullWaveOfTheUnlockedGroupBringsTheBigEnemy) {
    TestSupport::TempFolder folder;
    ForestRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    // As the save of a player whose first group reached its limit restores it.
    run.Manager().LoadData(R"({"enemyCounts":[3,1],"activeBigEnemy":true})");
    run.Seconds(0.15f);
    ASSERT_EQ(run.Up(0).size(), 4u);
    EXPECT_TRUE(run.At("Forest0BigEnemy").ActiveSelf());
    EXPECT_EQ(run.Chest().coins, 40);

    Enemy::EnemyHealth* raised = nullptr;
    for (Enemy::EnemyHealth* enemy : run.Up(0)) {
        Engine::Transform& self = enemy->GetTransform();
        bool onRock = enemy->GetGameObject().Parent() == &run.At("Forest0SpawnPoint2");
        if (onRock) raised = enemy;
        EXPECT_FLOAT_EQ(self.Find("Body")->LocalPosition().y, onRock ? 1.5f : 0) << enemy->GetGameObject().Path();
        // The plate rises on its mount; the plate itself keeps its place on the mount.
        EXPECT_FLOAT_EQ(self.Find("LabelMount")->LocalPosition().y, onRock ? 1.5f : 0) << enemy->GetGameObject().Path();
        EXPECT_FLOAT_EQ(self.Find("LabelMount/Label")->LocalPosition().y, 2.4f) << enemy->GetGameObject().Path();
    }
    ASSERT_NE(raised, nullptr);
    raised->TakeDamage(3);
    run.Seconds(1.7f);
    EXPECT_FALSE(raised->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(raised->GetTransform().Find("Body")->LocalPosition().y, 0);
    EXPECT_FLOAT_EQ(raised->GetTransform().Find("LabelMount")->LocalPosition().y, 0);
    EXPECT_FLOAT_EQ(raised->GetTransform().Find("LabelMount/Label")->LocalPosition().y, 2.4f);
}
