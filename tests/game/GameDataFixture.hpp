#pragma once
// A small game on disk for the game tests: a data folder with a build list,
// scenes, animators and assets written by the test, read through the game's
// own type registry, and starts of the game (fresh processes) that boot into
// scene 0 with a save folder that outlives them.
#include "engine/animation/AnimationSystem.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/SceneManager.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/RegisterGameTypes.hpp"
#include "game/persistence/SaveManager.hpp"
#include "tests/support/GameTypes.hpp"
#include "tests/support/ReflectedField.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace GameTest {

inline const Engine::TypeRegistry& Registry() { return TestSupport::GameTypes(); }

template <class V, class Owner> V& FieldOf(Owner& owner, std::string_view name) {
    return TestSupport::FieldOf<V>(Registry(), owner, name);
}

// The item kinds' weapon table as the game ships it, with one icon per kind.
inline const char* const kWeaponData = R"({"type": "WeaponData", "name": "WeaponData", "fields": {"weapons": [
  {"typeItems": "Arrow", "sprite": "Icons/Arrow", "damage": 1},
  {"typeItems": "Sword", "sprite": "Icons/Sword", "damage": 2},
  {"typeItems": "StarSmall", "sprite": "Icons/StarSmall", "damage": 1},
  {"typeItems": "BigAxe", "sprite": "Icons/BigAxe", "damage": 3}]}})";

struct GameDataFixture : ::testing::Test {
    TestSupport::TempFolder data;
    TestSupport::TempFolder saves;
    Engine::ScopedLogCapture log;
    std::unique_ptr<Engine::World> world;

    GameDataFixture() {
        for (const char* folder : {"scenes", "assets", "animators", "templates"})
            std::filesystem::create_directory(data / folder);
        data.Write("build.json", R"({"scenes": ["scenes/Level.json"]})");
        data.Write("assets/WeaponData.json", kWeaponData);
    }
    ~GameDataFixture() override {
        world.reset();
        Game::SaveLoadSystem::SaveManager::ResetProcessState();
    }

    void WriteScene(const std::string& text) { data.Write("scenes/Level.json", text); }
    void WriteAnimator(const std::string& name, const std::string& text) {
        data.Write("animators/" + name + ".json", text);
    }

    // A start of the game: a fresh process that boots into scene 0.
    void Start() {
        world.reset();
        Game::SaveLoadSystem::SaveManager::ResetProcessState();
        world = std::make_unique<Engine::World>();
        Game::RegisterGameBehaviours(world->System<Engine::AnimationSystem>().Behaviours(), Registry());
        auto& loader = world->System<Engine::SceneLoader>();
        loader.Configure(Registry(), data.Path());
        auto loaded = loader.LoadGameData();
        ASSERT_TRUE(loaded) << loaded.Error();
        auto& app = world->System<Engine::Application>();
        app.SetDataFolder(saves.Path());
        app.AddStartHook(&Game::SaveLoadSystem::SaveManager::OnGameStarted);
        app.Start();
        ASSERT_EQ(world->System<Engine::SceneManager>().LoadScene(0), "");
    }
    // Frames of one physics step each (0.02 s).
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Step(0.02f);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }
    // A pause, as the player leaving the game: the save file is written.
    void Pause() { world->System<Engine::Application>().SetPaused(true); }

    Engine::Scene& Active() { return *world->System<Engine::SceneManager>().GetActiveScene(); }
    Engine::GameObject& Object(std::string_view path) {
        Engine::GameObject* object = Active().Find(path);
        if (!object) throw std::invalid_argument("no object " + std::string(path));
        return *object;
    }
    template <class T> T& In(std::string_view path) {
        T* component = Object(path).GetComponent<T>();
        if (!component) throw std::invalid_argument("no such component on " + std::string(path));
        return *component;
    }
};

} // namespace GameTest
