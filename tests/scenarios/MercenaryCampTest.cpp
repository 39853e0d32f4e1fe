// The shipped level, run headless through the game's session: with cash from
// the developer key Q, a finger walks the hero onto the hire pad twice (two
// mercenaries come out of the tent), into the smith to buy chest carrying,
// and back into the camp, where the hero then stands still. The mercenaries
// fetch the weapons that suit the forest's enemies from the generators, kill
// them and carry their chests to the drop zone, so the cash grows while the
// hero never moves.
#include "engine/ui/TextMesh.hpp"
#include "game/items/Inventory.hpp"
#include "game/mercenaries/MercenaryManager.hpp"
#include "game/mercenaries/MercenaryScript.hpp"
#include "game/mercenaries/MercenaryStatsTable.hpp"
#include "tests/scenarios/LevelRun.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using ScenarioTest::kFrame;
using ScenarioTest::LevelRun;

// The shared level run, with the mercenaries' side of the level.
struct MercenaryRun : LevelRun {
    using LevelRun::LevelRun;

    Engine::World& World() { return session.GetWorld(); }
    Mercenary::MercenaryStatsTable& Table() {
        return *World().System<Engine::AssetStore>().Find<Mercenary::MercenaryStatsTable>("MercenaryStatsTable");
    }
    std::vector<Mercenary::MercenaryScript*> Hired() {
        std::vector<Mercenary::MercenaryScript*> hired;
        for (auto& mercenary : At("MercenaryManager").GetComponent<Mercenary::MercenaryManager>()->Pool)
            if (mercenary && mercenary->GetGameObject().ActiveSelf()) hired.push_back(mercenary.Get());
        return hired;
    }
    std::string SignPrice() { return At("HirePadPrice").GetComponent<Engine::TextMesh>()->GetText(); }
    // The finger drags the hero to `place`; whether it came within `within` of it.
    bool WalkTo(Engine::Vec3 place, float within) {
        DragHero({place}, [&] { return Flat(HeroPosition(), place) <= within; });
        Seconds(0.3f);
        return Flat(HeroPosition(), place) <= within + 0.5f;
    }
    bool WalkTo(std::string_view path, float within) { return WalkTo(At(path).GetTransform().Position(), within); }
};

} // namespace

TEST(MercenaryCamp, TwoHiredMercenariesClearTheForestAndCarryItsChestsHomeWhileTheHeroStandsStill) {
    TestSupport::TempFolder folder;
    {
        MercenaryRun run(folder);
        ASSERT_FALSE(run.session.Start().has_value());
        run.Seconds(0.5f);
        run.Press(Engine::KeyCode::Q);
        const std::int32_t rich = run.Gold().amount();
        ASSERT_GT(rich, 1000) << "the developer key gives cash";
        EXPECT_EQ(run.SignPrice(), "50");

        // Onto the pad, off it and on again: two hires, each after its short delay.
        ASSERT_TRUE(run.WalkTo("HirePad", 0.4f));
        run.Seconds(1);
        ASSERT_EQ(run.Hired().size(), 1u) << "the first step on the pad hires one mercenary";
        EXPECT_LT(LevelRun::Flat(run.Hired()[0]->GetTransform().Position(),
                                 run.At("MercenaryTent").GetTransform().Position()),
                  6.0f)
            << "it comes out of the tent";
        EXPECT_EQ(run.SignPrice(), "100");
        ASSERT_TRUE(run.WalkTo(run.At("HirePad").GetTransform().Position() + Engine::Vec3(3, 0, 0), 0.5f));
        ASSERT_TRUE(run.WalkTo("HirePad", 0.4f));
        run.Seconds(1);
        ASSERT_EQ(run.Hired().size(), 2u);
        EXPECT_EQ(run.Gold().amount(), rich - 50 - 100);

        // Chest carrying at the smith, then the first building stage, which clears
        // the fallen trees that cut group 1's clearing off.
        const Engine::Vec3 byTheShop = run.At("SmithShop").GetTransform().Position() + Engine::Vec3(-3.2f, 0, 0.9f);
        ASSERT_TRUE(run.WalkTo(byTheShop, 0.5f)); // north of the shop, whose pad faces the camp
        run.WalkTo("SmithShop", 0.6f);            // the shop stops the hero at its door
        ASSERT_TRUE(run.At("SmithPanel").ActiveInHierarchy())
            << "the hero stands at " << run.HeroPosition().x << ", " << run.HeroPosition().z;
        run.Tap("SmithBuyChestCarrying");
        EXPECT_TRUE(run.Table().CanPickChest());
        run.Tap("SmithClose");
        ASSERT_TRUE(run.WalkTo(byTheShop, 0.5f));
        ASSERT_TRUE(run.WalkTo("BuildPad", 0.5f));
        EXPECT_FALSE(run.At("Barrier").ActiveSelf());

        // The hero stands still beside the drop zone from now on.
        ASSERT_TRUE(run.WalkTo(run.At("DropZone").GetTransform().Position() + Engine::Vec3(-4, 0, -2.5f), 0.5f));
        run.Seconds(0.5f);
        const Engine::Vec3 standing = run.HeroPosition();
        for (const Items::ArrowData& stack : run.At("Hero").GetComponent<Items::Inventory>()->Items)
            ASSERT_EQ(stack.amount, 0) << "the hero carries no weapons: every kill is the mercenaries'";
        const std::int32_t before = run.Gold().amount();
        std::set<Items::TypeItems> fetched; // kinds handed to mercenaries at generators
        std::set<std::size_t> groupsHit;    // groups that lost enemies
        int kills = 0, carriedHome = 0;
        std::vector<bool> wasAlive, carrying;
        std::vector<Enemy::EnemyHealth*> enemies;
        std::vector<std::size_t> groupOf;
        for (std::size_t g = 0; g < run.Manager().enemies.size(); ++g)
            for (auto& enemy : run.Manager().enemies[g].pool) {
                enemies.push_back(enemy->GetComponent<Enemy::EnemyHealth>());
                groupOf.push_back(g);
                wasAlive.push_back(enemies.back()->alive);
            }
        const auto hired = run.Hired();
        carrying.assign(hired.size(), false);
        constexpr float kStep = 1.0f / 30;
        for (float t = 0; t < 300; t += kStep) {
            run.session.Frame(kStep);
            for (std::size_t m = 0; m < hired.size(); ++m) {
                if (hired[m]->haveWeapon) fetched.insert(hired[m]->arrowData.typeItems);
                if (carrying[m] && !hired[m]->haveChest) ++carriedHome;
                carrying[m] = hired[m]->haveChest;
            }
            for (std::size_t i = 0; i < enemies.size(); ++i) {
                if (wasAlive[i] && !enemies[i]->alive) {
                    ++kills;
                    groupsHit.insert(groupOf[i]);
                }
                wasAlive[i] = enemies[i]->alive;
            }
            ASSERT_LT(LevelRun::Flat(run.HeroPosition(), standing), 0.01f) << "the hero never moves, at " << t << " s";
        }
        EXPECT_TRUE(fetched.count(Items::TypeItems::Arrow)) << "arrows for group 0";
        EXPECT_TRUE(fetched.count(Items::TypeItems::Sword) || fetched.count(Items::TypeItems::StarSmall))
            << "swords or stars for group 1";
        EXPECT_EQ(groupsHit.size(), 2u) << "both groups lost enemies";
        EXPECT_GE(kills, 4);
        EXPECT_GE(carriedHome, 2) << "mercenaries carried chests to the drop zone";
        EXPECT_GT(run.Gold().amount(), before) << "and the cash grew";

        ScenarioTest::Pause(run); // saves
        ASSERT_FALSE(run.session.Quit().has_value());
    }
    // The hire pad keeps its place in its list: the two mercenaries paid for
    // come out of the tent again, uncharged, and the sign offers the third.
    // Chest carrying, bought at the smith, stays.
    MercenaryRun again(folder);
    ASSERT_FALSE(again.session.Start().has_value());
    const std::int32_t cashAtStart = again.Gold().amount();
    again.Seconds(1);
    EXPECT_EQ(again.Hired().size(), 2u);
    EXPECT_EQ(again.SignPrice(), "200");
    EXPECT_EQ(again.Gold().amount(), cashAtStart) << "nothing is charged again";
    EXPECT_TRUE(again.Table().CanPickChest());
}
