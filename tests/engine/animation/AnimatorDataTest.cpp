// Animator controllers as part of the game's data folder (data/animators/).
#include "engine/animation/AnimationSystem.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TemplateStore.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "tests/engine/scene/DataFolder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Empty, since the test just asks whether the animator holds an instance of this type.
struct Marker : StateMachineBehaviour {};

class AnimatorDataTest : public ::testing::Test {
protected:
    TypeRegistry registry;
    SceneTest::DataFolder folder;
    World world;
    // Taken from the world, which therefore has to be declared first.
    SceneLoader& loader = world.System<SceneLoader>();

    AnimatorDataTest() {
        RegisterEngineTypes(registry);
        loader.Configure(registry, folder.Path());
        // Has to happen before LoadGameData: the behaviour type in kChest is looked up while the
        // controller is read, and an unknown one is refused.
        world.System<AnimationSystem>().Behaviours().Register<Marker>("Marker");
    }
};

// A valid controller with no clips: "Closed" is the default as the first state, and setting "open"
// leads to "Open".
const char* kChest = R"({
  "parameters": [{"name": "open", "type": "bool"}],
  "states": [{"name": "Closed", "behaviours": [{"type": "Marker"}],
              "transitions": [{"to": "Open", "conditions": [{"parameter": "open", "is": true}]}]},
             {"name": "Open"}]})";

TEST_F(AnimatorDataTest, TemplatesNameTheControllersOfTheAnimatorsFolder) {
    folder.Write("animators/Chest.json", kChest);
    folder.Write("templates/Chest.json", R"({"name": "Chest", "components": [
      {"type": "Animator", "fields": {"controller": "Chest", "speed": 2}}]})");
    auto result = loader.LoadGameData();
    ASSERT_TRUE(result) << result.Error();
    // The asset name is the file name without folder and extension, the same name the template's
    // "controller" field uses.
    AnimatorController* controller = world.System<AssetStore>().Find<AnimatorController>("Chest");
    ASSERT_NE(controller, nullptr);

    world.CreateScene("Main");
    GameObject& chest = Instantiate(*world.System<TemplateStore>().Find("Chest")->root);
    Animator* animator = chest.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // Compares pointers: the instance uses the stored controller itself, not a copy.
    EXPECT_EQ(animator->Controller(), controller);
    EXPECT_FLOAT_EQ(animator->GetSpeed(), 2);
    EXPECT_NE(animator->GetBehaviour<Marker>(), nullptr) << "with the world's behaviour types";
    animator->SetBool("open", true);
    // Setting the parameter alone does not change the state; the transition is taken during a
    // step.
    world.Step(0.1f);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Open"));
}

TEST_F(AnimatorDataTest, AFaultyControllerStopsTheLoadNamingItsFileAndLine) {
    folder.Write("animators/Chest.json", kChest);
    folder.Write("animators/Hero.json", "{\n  \"states\": [{\"name\": \"Idle\", \"clip\": \"Idel\"}]\n}\n");
    auto result = loader.LoadGameData();
    ASSERT_FALSE(result);
    EXPECT_THAT(result.Error(),
                ::testing::StartsWith("animators/Hero.json:2: states[0] (\"Idle\").clip: no clip named \"Idel\""));
    // Chest.json is valid and yet absent: one faulty file discards the whole load.
    EXPECT_TRUE(world.System<AssetStore>().All().empty()) << "nothing of the data is kept";
}

TEST_F(AnimatorDataTest, AControllerCannotTakeTheNameOfAnotherAsset) {
    folder.Write("animators/Chest.json", kChest);
    // Subfolders are searched as well but are no part of the name, so both files claim "Chest".
    // The error gives the second file and names the first as the holder.
    folder.Write("animators/more/Chest.json", kChest);
    auto result = loader.LoadGameData();
    ASSERT_FALSE(result);
    EXPECT_THAT(result.Error(), ::testing::HasSubstr("animators/more/Chest.json:1: asset \"Chest\""));
    EXPECT_THAT(result.Error(), ::testing::HasSubstr("the name is taken already, by animators/Chest.json"));
}

} // namespace
