#pragma once
// A test player of the shipped level who acts only as a player can: one
// finger on the joystick, taps on the panels' buttons and the developer keys.
// It reads the level the way a player reads the screen (where things are,
// what the hero carries, the cash, the enemies up and the kind that hurts
// them) and finds the level's objects through the map of well-known objects.
// Walks follow the navigation surface, as a player steers round the trees.
#include "app/level/LevelObjects.hpp"
#include "engine/navigation/NavMeshPath.hpp"
#include "engine/navigation/NavigationSystem.hpp"
#include "game/items/Generator.hpp"
#include "game/items/Inventory.hpp"
#include "game/tutorial/Tutorial.hpp"
#include "tests/scenarios/LevelRun.hpp"

#include <array>
#include <sstream>
#include <string>

namespace ScenarioTest {

struct TouchPlayer : LevelRun {
    using LevelRun::LevelRun;

    static constexpr std::array<std::string_view, 4> kGenerators{"ArrowGenerator", "SwordGenerator",
                                                                 "StarSmallGenerator", "BigAxeGenerator"};

    Engine::GameObject& Object(std::string_view name) { return At(name); }
    template <class T> T& Part(std::string_view name) { return *Object(name).GetComponent<T>(); }
    Engine::Vec3 Place(std::string_view name) { return Object(name).GetTransform().Position(); }
    Engine::Vec3 Hero() { return Place("Hero"); }
    int Cash() { return Gold().amount(); }
    std::string Where() {
        std::ostringstream text;
        text << "the hero stands at " << Hero().x << ", " << Hero().z << " with " << Cash() << " cash";
        return text.str();
    }

    // One frame; the panels a player does not want are closed with a tap.
    void Frame() {
        if (Object("SmithPanel").ActiveInHierarchy()) TapButton("SmithClose");
        if (Object("AdvertPanel").ActiveInHierarchy()) TapButton("AdvertClose");
        session.Frame(kFrame);
    }
    void Wait(float seconds) {
        Lift();
        for (float t = 0; t < seconds; t += kFrame) Frame();
    }
    void TapButton(std::string_view name) {
        Lift();
        Tap(name);
    }

    // The finger held on the joystick towards a place on the ground. The
    // follow camera looks north, and the joystick walks the hero the way the
    // finger lies from where it went down: up the screen is north.
    void Steer(Engine::Vec3 toward) {
        const Engine::Vec2 flat(toward.x - Hero().x, toward.z - Hero().z);
        if (glm::length(flat) < 1e-3f) return;
        const Engine::Vec2 middle(App::kHeadlessScreenWidth / 2.0f, App::kHeadlessScreenHeight / 2.0f);
        if (!fingerDown) Pointer(App::TimelineEventType::PointerDown, middle);
        fingerDown = true;
        finger = middle + glm::normalize(flat) * 100.0f;
        Pointer(App::TimelineEventType::PointerMove, finger);
    }
    void Lift() {
        if (fingerDown) Pointer(App::TimelineEventType::PointerUp, finger);
        fingerDown = false;
    }

    // One frame of a walk along the navigation surface towards `goal`.
    void StepTowards(Engine::Vec3 goal) {
        if (Flat(pathGoal, goal) > 0.5f || pathAge > 1) {
            session.GetWorld().System<Engine::NavigationSystem>().CalculatePath(Hero(), goal, path);
            pathGoal = goal;
            pathAge = 0;
        }
        pathAge += kFrame;
        // The first corner not yet reached (the first one is where the walk began).
        Engine::Vec3 next = goal;
        for (std::size_t i = 1; i < path.corners.size(); ++i)
            if (Flat(path.corners[i], Hero()) > 0.5f) {
                next = path.corners[i];
                break;
            }
        // Held against something (a crowd, a post): a step aside.
        if ((progressFor += kFrame) > 1.5f) {
            if (Flat(progressFrom, Hero()) < 0.5f) sidestep = 0.6f, side = -side;
            progressFrom = Hero();
            progressFor = 0;
        }
        if (sidestep > 0) {
            sidestep -= kFrame;
            const Engine::Vec3 ahead = next - Hero();
            next = Hero() + side * Engine::Vec3(-ahead.z, 0, ahead.x);
        }
        Steer(next);
    }
    // Walks until the hero is within `near` of `goal` or `done` holds; false
    // when `limit` seconds were not enough.
    template <class Done> bool WalkTo(Engine::Vec3 goal, float near, float limit, Done done) {
        for (float t = 0; t < limit; t += kFrame) {
            if (done() || Flat(Hero(), goal) <= near) {
                Lift();
                return true;
            }
            StepTowards(goal);
            Frame();
        }
        Lift();
        return false;
    }
    bool WalkTo(Engine::Vec3 goal, float near, float limit) {
        return WalkTo(goal, near, limit, [] { return false; });
    }

    int Carried(Items::TypeItems kind) {
        int carried = 0;
        for (const Items::ArrowData& stack : Part<Items::Inventory>("Hero").Items)
            if (stack.typeItems == kind) carried += stack.amount;
        return carried;
    }
    std::string_view GeneratorOf(Items::TypeItems kind) {
        for (std::string_view name : kGenerators)
            if (Part<Items::Generator>(name).typeItems == kind) return name;
        return {};
    }
    // Walks into the generator of `kind` and stands there until the hero carries `want` of it.
    bool Fetch(Items::TypeItems kind, int want, float limit) {
        const std::string_view generator = GeneratorOf(kind);
        if (generator.empty()) return false;
        if (!WalkTo(Place(generator), 1.2f, limit)) return false; // in its ring, beside its post
        for (float t = 0; t < limit && Carried(kind) < want; t += kFrame) Frame();
        return Carried(kind) >= want;
    }

    Enemy::EnemyManager& Manager(const App::LevelObjects::EnemyGroup& group) {
        return Part<Enemy::EnemyManager>(group.manager);
    }
    std::vector<Enemy::EnemyHealth*> Up(const App::LevelObjects::EnemyGroup& group) {
        std::vector<Enemy::EnemyHealth*> up;
        for (auto& member : Manager(group).enemies[group.index].pool)
            if (member->ActiveInHierarchy() && member->GetComponent<Enemy::EnemyHealth>()->alive)
                up.push_back(member->GetComponent<Enemy::EnemyHealth>());
        return up;
    }
    int WaveSize(const App::LevelObjects::EnemyGroup& group) { return Manager(group).enemies[group.index].countNow; }

    // Brings the group down: carries what its enemies need (fetched at the
    // generators), walks up to the nearest one and lets the hero shoot.
    bool Clear(const App::LevelObjects::EnemyGroup& group, float limit) {
        for (float t = 0; t < limit;) {
            std::vector<Enemy::EnemyHealth*> up = Up(group);
            if (up.empty()) return true;
            for (Enemy::EnemyHealth* enemy : up) {
                int needed = 0;
                for (Enemy::EnemyHealth* other : up)
                    needed += other->typeItems == enemy->typeItems ? other->HitPoints() : 0;
                if (Carried(enemy->typeItems) == 0 && !Fetch(enemy->typeItems, needed, 60)) return false;
            }
            Enemy::EnemyHealth* nearest = up.front();
            for (Enemy::EnemyHealth* enemy : up)
                if (Flat(enemy->GetTransform().Position(), Hero()) < Flat(nearest->GetTransform().Position(), Hero()))
                    nearest = enemy;
            WalkTo(nearest->GetTransform().Position(), 5, 40, [&] { return !nearest->alive; });
            // Stands while the hero shoots; closer when nothing falls.
            const int before = nearest->HitPoints();
            for (float waited = 0; waited < 3 && nearest->alive; waited += kFrame) Frame();
            if (nearest->alive && nearest->HitPoints() == before) {
                // Too close to aim at (a follower at the hero's heels): a few steps
                // off, then a step back towards it, so that it stands in front.
                Engine::Vec3 away = Hero() - nearest->GetTransform().Position();
                away.y = 0;
                away = glm::length(away) > 0.1f ? glm::normalize(away) : Engine::Vec3(0, 0, -1);
                WalkTo(Hero() + 5.0f * away, 0.5f, 3);
                for (float step = 0; step < 0.2f; step += kFrame) {
                    Steer(nearest->GetTransform().Position());
                    Frame();
                }
                Lift();
                for (float waited = 0; waited < 2 && nearest->alive; waited += kFrame) Frame();
            }
            t += 6;
        }
        return Up(group).empty();
    }

    // Through its group: a carried chest rides on the hero, away from its place in the scene.
    DowerChest& ChestOf(const App::LevelObjects::EnemyGroup& group) {
        return *Manager(group).enemies[group.index].chest;
    }

    bool fingerDown = false;
    Engine::Vec2 finger{0};
    Engine::NavMeshPath path;
    Engine::Vec3 pathGoal{1e9f};
    float pathAge = 0;
    Engine::Vec3 progressFrom{0};
    float progressFor = 0, sidestep = 0, side = 1;
};

} // namespace ScenarioTest
