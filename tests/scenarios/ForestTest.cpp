// The shipped level, run headless through the game's session: group 0 of the
// forest shows its first enemy, which dies (the hero cannot attack yet, so
// the test deals the damage); its chest opens; a finger drags the hero into
// the chest, which glides onto the hero's chest point, and home to the drop
// zone, where the chest pays its coins, sends coins flying and hides; 5 s
// later the group is back one enemy larger with its chest. A pause saves the
// wave sizes, and the next start spawns waves of those sizes.
#include "app/GameSession.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/ui/Camera.hpp"
#include "game/combat/EnemyHealth.hpp"
#include "game/enemies/CloudManager.hpp"
#include "game/enemies/EnemyManager.hpp"
#include "game/items/PlayerItemsPoint.hpp"
#include "game/level/AppController.hpp"
#include "game/persistence/SaveManager.hpp"
#include "game/treasure/Cash.hpp"
#include "game/treasure/CoinsManager.hpp"
#include "game/treasure/DowerChest.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;

struct ForestRun {
    explicit ForestRun(const TestSupport::TempFolder& folder) : session(Options(folder)) {
        // Each run is a fresh process as far as the statics go.
        Game::SaveLoadSystem::SaveManager::ResetProcessState();
        AppController::instance.Reset();
        CoinsManager::instance.Reset();
        CloudManager::instance.Reset();
        Items::PlayerItemsPoint::instance.Reset();
    }
    static App::Options Options(const TestSupport::TempFolder& folder) {
        App::Options options;
        options.headless = true;
        options.dataDir = folder.Path().string();
        return options;
    }
    Engine::GameObject& At(std::string_view path) {
        Engine::GameObject* object = session.GetWorld().ActiveScene()->Find(path);
        if (!object) throw std::runtime_error("the level has no " + std::string(path));
        return *object;
    }
    Enemy::EnemyManager& Manager() { return *At("Forest/EnemyManager").GetComponent<Enemy::EnemyManager>(); }
    DowerChest& Chest() { return *At("Forest/Group0/Chest").GetComponent<DowerChest>(); }
    Cash& Gold() { return *session.GetWorld().System<Engine::AssetStore>().Find<Cash>("Cash"); }
    std::vector<Enemy::EnemyHealth*> Up(std::size_t group) {
        std::vector<Enemy::EnemyHealth*> up;
        for (auto& member : Manager().enemies[group].pool)
            if (member->ActiveSelf() && member->GetComponent<Enemy::EnemyHealth>()->alive)
                up.push_back(member->GetComponent<Enemy::EnemyHealth>());
        return up;
    }
    int FlyingCoins() {
        int flying = 0;
        for (auto& coin : CoinsManager::instance->Coins()) flying += coin->GetGameObject().ActiveSelf() ? 1 : 0;
        return flying;
    }
    Engine::Vec3 HeroPosition() { return At("Hero").GetTransform().Position(); }
    void Pointer(App::TimelineEventType type, Engine::Vec2 at) {
        App::TimelineEvent event;
        event.type = type;
        event.position = at;
        session.Deliver(event);
    }
    void Seconds(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) session.Frame(kFrame);
    }
    // Steps until `done` holds, at most `limit` seconds; the seconds that took.
    template <class Done> float Until(Done done, float limit) {
        float waited = 0;
        while (!done() && waited < limit) {
            session.Frame(kFrame);
            waited += kFrame;
        }
        return waited;
    }
    // A finger drags from mid-screen towards each waypoint in turn, as a
    // player steers round the trees, until `arrived` holds or the last
    // waypoint is reached; then it lets go.
    template <class Arrived> void DragHero(std::initializer_list<Engine::Vec3> waypoints, Arrived arrived) {
        Engine::Camera* camera = Engine::Camera::Main(session.GetWorld());
        ASSERT_NE(camera, nullptr);
        const Engine::Vec2 from(App::kHeadlessScreenWidth / 2.0f, App::kHeadlessScreenHeight / 2.0f);
        Pointer(App::TimelineEventType::PointerDown, from);
        Engine::Vec2 to = from;
        float walked = 0;
        for (const Engine::Vec3& waypoint : waypoints) {
            while (!arrived() && Flat(HeroPosition(), waypoint) > 0.8f && walked < 30) {
                Engine::Vec3 onScreen =
                    camera->WorldToScreenPoint(waypoint) - camera->WorldToScreenPoint(HeroPosition());
                to = from + glm::normalize(Engine::Vec2(onScreen)) * 100.0f;
                Pointer(App::TimelineEventType::PointerMove, to);
                Seconds(kFrame);
                walked += kFrame;
            }
        }
        Pointer(App::TimelineEventType::PointerUp, to);
    }
    static float Flat(Engine::Vec3 a, Engine::Vec3 b) { return glm::length(Engine::Vec2(a.x - b.x, a.z - b.z)); }

    Engine::ScopedLogCapture log;
    App::GameSession session;
};

void Pause(ForestRun& run) {
    App::TimelineEvent pause;
    pause.type = App::TimelineEventType::Pause;
    run.session.Deliver(pause);
    run.Seconds(0.1f);
}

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
        Engine::GameObject& spawn = run.At("Forest/Group0/SpawnPoint (0)");
        EXPECT_EQ(first.GetGameObject().Parent(), &spawn);
        EXPECT_LT(ForestRun::Flat(first.GetTransform().Position(), spawn.GetTransform().Position()), 1e-3f);
        EXPECT_EQ(first.typeItems, Items::TypeItems::Arrow);
        EXPECT_EQ(run.Up(1).size(), 1u);
        DowerChest& chest = run.Chest();
        EXPECT_EQ(chest.coins, 10);
        EXPECT_FALSE(chest.open);

        first.TakeDamage(3); // the hero's arrows come with the combat issue
        float opened = run.Until([&] { return chest.open; }, 1);
        EXPECT_LE(opened, 0.3f + kFrame) << "the group check opens the chest";

        Engine::GameObject& chestPoint = run.At("Hero/ChestPoint");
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
        EXPECT_NE(folder.Read("save.data").find(R"({"enemyCounts":[2,1],"activeBigEnemy":false})"),
                  std::string::npos);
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
    EXPECT_TRUE(run.At("Forest/Group0/BigEnemy").ActiveSelf());
    EXPECT_EQ(run.Chest().coins, 40);

    Enemy::EnemyHealth* raised = nullptr;
    for (Enemy::EnemyHealth* enemy : run.Up(0)) {
        Engine::Transform& self = enemy->GetTransform();
        bool onRock = enemy->GetGameObject().Parent() == &run.At("Forest/Group0/SpawnPoint (2)");
        if (onRock) raised = enemy;
        EXPECT_FLOAT_EQ(self.Find("Body")->LocalPosition().y, onRock ? 1.5f : 0) << enemy->GetGameObject().Path();
        EXPECT_FLOAT_EQ(self.Find("Label")->LocalPosition().y, onRock ? 3.9f : 2.4f) << enemy->GetGameObject().Path();
    }
    ASSERT_NE(raised, nullptr);
    raised->TakeDamage(3);
    run.Seconds(1.7f);
    EXPECT_FALSE(raised->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(raised->GetTransform().Find("Body")->LocalPosition().y, 0);
    EXPECT_FLOAT_EQ(raised->GetTransform().Find("Label")->LocalPosition().y, 2.4f);
}
