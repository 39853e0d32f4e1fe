#pragma once
// A world with the test types registered and a scene loader on a throw-away data folder.
#include "engine/core/World.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TemplateStore.hpp"
#include "tests/engine/scene/DataFolder.hpp"
#include "tests/engine/scene/SceneTestTypes.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace SceneTest {

class LoaderFixture : public ::testing::Test {
protected:
    LoaderFixture() {
        RegisterTestTypes(registry);
        Loader().Configure(registry, folder.Path());
        Calls().clear();
    }

    Engine::SceneLoader& Loader() { return world.System<Engine::SceneLoader>(); }

    // Writes the files and loads templates and assets, failing the test on an error.
    void LoadGameData(std::initializer_list<std::pair<const char*, const char*>> files) {
        for (auto& [name, text] : files) folder.Write(name, text);
        auto result = Loader().LoadGameData();
        ASSERT_TRUE(result) << result.Error();
    }
    // Loads a scene from text, failing the test on an error.
    Engine::Scene& LoadScene(std::string_view text) {
        auto result = Loader().LoadSceneText(text, "scenes/Test.json");
        EXPECT_TRUE(result) << result.Error();
        if (!result) throw std::runtime_error(result.Error());
        return **result;
    }
    template <class T> T& ComponentAt(Engine::Scene& scene, std::string_view path) {
        Engine::GameObject* object = scene.Find(path);
        if (!object) throw std::runtime_error("no object " + std::string(path));
        T* component = object->GetComponent<T>();
        if (!component) throw std::runtime_error("no component on " + std::string(path));
        return *component;
    }

    Engine::TypeRegistry registry; // outlives the world
    DataFolder folder;
    Engine::World world;
};

} // namespace SceneTest
