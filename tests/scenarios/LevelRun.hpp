#pragma once
// The shipped level run headless through the game's session, as the level
// scenarios drive it: a fresh process's statics, the objects they look at,
// a finger dragging the hero from mid-screen towards waypoints, and a pause.
#include "app/GameSession.hpp"
#include "app/level/LevelObjects.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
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
#include <utility>
#include <vector>

namespace ScenarioTest {

inline constexpr float kFrame = 1.0f / 60;

struct LevelRun {
    // With `autopilot` the game plays itself, as `game --autopilot` does.
    explicit LevelRun(const TestSupport::TempFolder& folder, bool autopilot = false)
        : LevelRun(Options(folder, autopilot)) {}
    explicit LevelRun(App::Options options) : session(std::move(options)) {
        // Each run is a fresh process as far as the statics go.
        Game::SaveLoadSystem::SaveManager::ResetProcessState();
        AppController::instance.Reset();
        CoinsManager::instance.Reset();
        CloudManager::instance.Reset();
        Items::PlayerItemsPoint::instance.Reset();
    }
    static App::Options Options(const TestSupport::TempFolder& folder, bool autopilot = false) {
        App::Options options;
        options.headless = true;
        options.autopilot = autopilot;
        options.dataDir = folder.Path().string();
        return options;
    }
    // A well-known object of the level, or a part within it.
    Engine::GameObject& At(std::string_view name, std::string_view part = {}) {
        return App::LevelObjects::Get(session.GetWorld(), name, part);
    }
    Enemy::EnemyManager& Manager() { return *At("ForestEnemies").GetComponent<Enemy::EnemyManager>(); }
    DowerChest& Chest() { return *At("Forest0Chest").GetComponent<DowerChest>(); }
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
    // A key pressed for one frame.
    void Press(Engine::KeyCode key) {
        App::TimelineEvent event;
        event.key = key;
        event.type = App::TimelineEventType::KeyDown;
        session.Deliver(event);
        Seconds(kFrame);
        event.type = App::TimelineEventType::KeyUp;
        session.Deliver(event);
        Seconds(kFrame);
    }
    // A tap in the middle of a well-known user-interface element.
    void Tap(std::string_view name) {
        auto corners = At(name).GetComponent<Engine::RectTransform>()->WorldCorners();
        const Engine::Vec2 middle = (Engine::Vec2(corners[0]) + Engine::Vec2(corners[2])) * 0.5f;
        Pointer(App::TimelineEventType::PointerDown, middle);
        Seconds(kFrame);
        Pointer(App::TimelineEventType::PointerUp, middle);
        Seconds(kFrame);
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

inline void Pause(LevelRun& run) {
    App::TimelineEvent pause;
    pause.type = App::TimelineEventType::Pause;
    run.session.Deliver(pause);
    run.Seconds(0.1f);
}

} // namespace ScenarioTest
