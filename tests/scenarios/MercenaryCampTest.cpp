// The shipped level, run headless through the game's session: with cash from
// the developer key Q, a finger walks the hero onto the hire pad twice (two
// mercenaries come out of the tent), into the smith to buy chest carrying,
// and back into the camp, where the hero then stands still. The mercenaries
// fetch the weapons that suit the forest's enemies from the generators, kill
// them and carry their chests to the drop zone, so the cash grows while the
// hero never moves.
#include "app/GameSession.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextMesh.hpp"
#include "game/combat/EnemyHealth.hpp"
#include "game/enemies/EnemyManager.hpp"
#include "game/items/Inventory.hpp"
#include "game/level/AppController.hpp"
#include "game/mercenaries/MercenaryManager.hpp"
#include "game/mercenaries/MercenaryScript.hpp"
#include "game/mercenaries/MercenaryStatsTable.hpp"
#include "game/persistence/SaveManager.hpp"
#include "game/treasure/Cash.hpp"
#include "game/treasure/CoinsManager.hpp"
#include "game/treasure/DowerChest.hpp"
#include "engine/scene/AssetStore.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;

float FlatDistance(Engine::Vec3 a, Engine::Vec3 b) { return glm::length(Engine::Vec2(a.x - b.x, a.z - b.z)); }

struct MercenaryRun {
    explicit MercenaryRun(const TestSupport::TempFolder& folder) : session(Options(folder)) {
        Game::SaveLoadSystem::SaveManager::ResetProcessState();
        AppController::instance.Reset();
        CoinsManager::instance.Reset();
    }
    static App::Options Options(const TestSupport::TempFolder& folder) {
        App::Options options;
        options.headless = true;
        options.dataDir = folder.Path().string();
        return options;
    }
    Engine::World& World() { return session.GetWorld(); }
    Engine::GameObject& At(std::string_view path) {
        Engine::GameObject* object = World().ActiveScene()->Find(path);
        if (!object) throw std::runtime_error("the level has no " + std::string(path));
        return *object;
    }
    Engine::Vec3 HeroPosition() { return At("Hero").GetTransform().Position(); }
    std::int32_t CashAmount() { return World().System<Engine::AssetStore>().Find<Cash>("Cash")->amount(); }
    Mercenary::MercenaryStatsTable& Table() {
        return *World().System<Engine::AssetStore>().Find<Mercenary::MercenaryStatsTable>("MercenaryStatsTable");
    }
    std::vector<Mercenary::MercenaryScript*> Hired() {
        std::vector<Mercenary::MercenaryScript*> hired;
        for (auto& mercenary : At("MercenaryManager").GetComponent<Mercenary::MercenaryManager>()->Pool)
            if (mercenary && mercenary->GetGameObject().ActiveSelf()) hired.push_back(mercenary.Get());
        return hired;
    }

    void Deliver(App::TimelineEventType type, Engine::Vec2 at = {}, Engine::KeyCode key = Engine::KeyCode::None) {
        App::TimelineEvent event;
        event.type = type;
        event.position = at;
        event.key = key;
        session.Deliver(event);
    }
    void Press(Engine::KeyCode key) {
        Deliver(App::TimelineEventType::KeyDown, {}, key);
        Seconds(kFrame);
        Deliver(App::TimelineEventType::KeyUp, {}, key);
        Seconds(kFrame);
    }
    void Seconds(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) session.Frame(kFrame);
    }
    // A finger goes down mid-screen and drags towards where `place` shows,
    // steering as the hero walks, and lets go within `within` of it.
    bool WalkTo(Engine::Vec3 place, float within, float limit = 20) {
        Engine::Camera* camera = Engine::Camera::Main(World());
        if (!camera) return false;
        const Engine::Vec2 from(App::kHeadlessScreenWidth / 2.0f, App::kHeadlessScreenHeight / 2.0f);
        Deliver(App::TimelineEventType::PointerDown, from);
        Engine::Vec2 to = from;
        for (float walked = 0; FlatDistance(HeroPosition(), place) > within && walked < limit; walked += kFrame) {
            Engine::Vec3 onScreen = camera->WorldToScreenPoint(place) - camera->WorldToScreenPoint(HeroPosition());
            to = from + glm::normalize(Engine::Vec2(onScreen)) * 100.0f;
            Deliver(App::TimelineEventType::PointerMove, to);
            Seconds(kFrame);
        }
        Deliver(App::TimelineEventType::PointerUp, to);
        Seconds(0.3f);
        return FlatDistance(HeroPosition(), place) <= within + 0.5f;
    }
    bool WalkTo(std::string_view path, float within) { return WalkTo(At(path).GetTransform().Position(), within); }
    // A tap in the middle of a user-interface element.
    void Tap(std::string_view path) {
        auto corners = At(path).GetComponent<Engine::RectTransform>()->WorldCorners();
        const Engine::Vec2 middle = (Engine::Vec2(corners[0]) + Engine::Vec2(corners[2])) * 0.5f;
        Deliver(App::TimelineEventType::PointerDown, middle);
        Seconds(kFrame);
        Deliver(App::TimelineEventType::PointerUp, middle);
        Seconds(kFrame);
    }
    std::vector<Enemy::EnemyData>& Groups() {
        return At("Forest/EnemyManager").GetComponent<Enemy::EnemyManager>()->enemies;
    }

    Engine::ScopedLogCapture log;
    App::GameSession session;
};

} // namespace

TEST(MercenaryCamp, TwoHiredMercenariesClearTheForestAndCarryItsChestsHomeWhileTheHeroStandsStill) {
    TestSupport::TempFolder folder;
    {
        MercenaryRun run(folder);
        ASSERT_FALSE(run.session.Start().has_value());
        run.Seconds(0.5f);
        run.Press(Engine::KeyCode::Q);
        const std::int32_t rich = run.CashAmount();
        ASSERT_GT(rich, 1000) << "the developer key gives cash";
        EXPECT_EQ(run.At("HirePad/Sign/Board/Price").GetComponent<Engine::TextMesh>()->GetText(), "50");

        // Onto the pad, off it and on again: two hires, each after its short delay.
        ASSERT_TRUE(run.WalkTo("HirePad", 0.4f));
        run.Seconds(1);
        ASSERT_EQ(run.Hired().size(), 1u) << "the first step on the pad hires one mercenary";
        EXPECT_LT(FlatDistance(run.Hired()[0]->GetTransform().Position(), run.At("MercenaryTent").GetTransform().Position()),
                  6.0f)
            << "it comes out of the tent";
        EXPECT_EQ(run.At("HirePad/Sign/Board/Price").GetComponent<Engine::TextMesh>()->GetText(), "100");
        ASSERT_TRUE(run.WalkTo(run.At("HirePad").GetTransform().Position() + Engine::Vec3(3, 0, 0), 0.5f));
        ASSERT_TRUE(run.WalkTo("HirePad", 0.4f));
        run.Seconds(1);
        ASSERT_EQ(run.Hired().size(), 2u);
        EXPECT_EQ(run.CashAmount(), rich - 50 - 100);

        // Chest carrying at the smith, then the first building stage, which clears
        // the fallen trees that cut group 1's clearing off.
        ASSERT_TRUE(run.WalkTo(Engine::Vec3(4, 0, -3), 0.5f));
        run.WalkTo("Camp/Smith/Shop", 0.6f); // the shop stops the hero at its door
        ASSERT_TRUE(run.At("UI/SmithPanel").ActiveInHierarchy())
            << "the hero stands at " << run.HeroPosition().x << ", " << run.HeroPosition().z;
        run.Tap("UI/SmithPanel/ChestLine/Offer/Buy");
        EXPECT_TRUE(run.Table().CanPickChest());
        run.Tap("UI/SmithPanel/Close");
        ASSERT_TRUE(run.WalkTo(Engine::Vec3(4, 0, -3), 0.5f));
        ASSERT_TRUE(run.WalkTo("Building/BuildPad", 0.5f));
        EXPECT_FALSE(run.At("Forest/Barrier").ActiveSelf());

        // The hero stands still beside the drop zone from now on.
        ASSERT_TRUE(run.WalkTo(Engine::Vec3(5, 0, -6), 0.5f));
        run.Seconds(0.5f);
        const Engine::Vec3 standing = run.HeroPosition();
        for (const Items::ArrowData& stack : run.At("Hero").GetComponent<Items::Inventory>()->Items)
            ASSERT_EQ(stack.amount, 0) << "the hero carries no weapons: every kill is the mercenaries'";
        const std::int32_t before = run.CashAmount();
        std::set<Items::TypeItems> fetched;          // kinds handed to mercenaries at generators
        std::set<std::size_t> groupsHit;             // groups that lost enemies
        int kills = 0, carriedHome = 0;
        std::vector<bool> wasAlive, carrying;
        std::vector<Enemy::EnemyHealth*> enemies;
        std::vector<std::size_t> groupOf;
        for (std::size_t g = 0; g < run.Groups().size(); ++g)
            for (auto& enemy : run.Groups()[g].pool) {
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
            ASSERT_LT(FlatDistance(run.HeroPosition(), standing), 0.01f) << "the hero never moves, at " << t << " s";
        }
        EXPECT_TRUE(fetched.count(Items::TypeItems::Arrow)) << "arrows for group 0";
        EXPECT_TRUE(fetched.count(Items::TypeItems::Sword) || fetched.count(Items::TypeItems::StarSmall))
            << "swords or stars for group 1";
        EXPECT_EQ(groupsHit.size(), 2u) << "both groups lost enemies";
        EXPECT_GE(kills, 4);
        EXPECT_GE(carriedHome, 2) << "mercenaries carried chests to the drop zone";
        EXPECT_GT(run.CashAmount(), before) << "and the cash grew";

        App::TimelineEvent pause; // saves
        pause.type = App::TimelineEventType::Pause;
        run.session.Deliver(pause);
        run.Seconds(0.1f);
        ASSERT_FALSE(run.session.Quit().has_value());
    }
    // Hires are not saved, and neither is the hire pad's place in its list:
    // the next start sells the first mercenary again instead of none at all.
    // Chest carrying, bought at the smith, stays.
    MercenaryRun again(folder);
    ASSERT_FALSE(again.session.Start().has_value());
    again.Seconds(0.5f);
    EXPECT_TRUE(again.Hired().empty());
    EXPECT_EQ(again.At("HirePad/Sign/Board/Price").GetComponent<Engine::TextMesh>()->GetText(), "50");
    EXPECT_TRUE(again.Table().CanPickChest());
}
