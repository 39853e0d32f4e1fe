/*
 * Checks loading, unloading and activating scenes, first with a scene builder written in the test
 * and then with JSON files read by the SceneLoader. LoadScene works at once and returns the error
 * text, while the Async calls queue a request that is carried out at the end of a world.Step and
 * is followed through its SceneOperation. A load goes through two stages, built and then
 * activated, and activation can be held back. Requests run in order, and a failed one leaves the
 * loaded scene as it was.
 */
#include "engine/platform/SceneManager.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

using Engine::SceneBuild;
using Engine::SceneOperation;

namespace {

// Counts its wake-ups, so a test can tell an object that exists from one that has been activated,
// and notice one that wakes twice.
class Sleeper : public Engine::Behaviour {
public:
    int awakes = 0;
    int enables = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};

// Two scenes, "Camp" (0) and "Forest" (1); each has an active root with a
// child, and an inactive root.
struct SceneManagerFixture : ::testing::Test {
    Engine::ScopedLogCapture log;
    Engine::World world;
    Engine::SceneManager& scenes = world.System<Engine::SceneManager>();
    int builds = 0;

    SceneManagerFixture() {
        scenes.SetSceneBuilder([this](Engine::World& w, int index) -> SceneBuild {
            ++builds;
            const char* names[] = {"Camp", "Forest"};
            // Fails before a scene is created, so a bad index leaves nothing behind to clean up.
            if (index < 0 || index > 1) return Engine::Failure{"no scene has build index " + std::to_string(index)};
            Engine::Scene& scene = w.CreateScene(names[index], index);
            // While this scope lives, adding a component does not wake it. Without it the Sleeper
            // on "Off" would wake before SetActive(false) is reached, and a held back scene could
            // not stay asleep.
            Engine::World::ConstructionScope construction(w);
            auto& root = w.CreateGameObject("Root", &scene);
            root.AddComponent<Sleeper>();
            w.CreateGameObject("Child", root.GetTransform()).AddComponent<Sleeper>();
            auto& off = w.CreateGameObject("Off", &scene);
            off.AddComponent<Sleeper>();
            off.SetActive(false);
            return &scene;
        });
    }

    // Finds inactive ones too. For the scenes built above the order is Root, Child, Off, and the
    // tests index the result by it.
    std::vector<Sleeper*> SleepersOf(const Engine::Scene& scene) { return world.FindComponents<Sleeper>(scene); }
    // Leaves out the persistent scene, which is there from the start and which loading never
    // replaces.
    int LoadedScenes() {
        int count = 0;
        for (auto& scene : world.Scenes()) count += scene->IsPersistent() ? 0 : 1;
        return count;
    }
};

} // namespace

TEST_F(SceneManagerFixture, LoadingAtOnceReplacesTheLoadedScenesAndKeepsThePersistentOne) {
    auto& kept = world.CreateGameObject("Kept", &world.PersistentScene());
    ASSERT_EQ(scenes.LoadScene(0), "");
    ASSERT_EQ(scenes.LoadScene(1), "");
    EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 1);
    EXPECT_EQ(scenes.GetActiveScene()->GetName(), "Forest");
    EXPECT_EQ(LoadedScenes(), 1);
    EXPECT_EQ(world.PersistentScene().Roots().size(), 1u);
    // Compares addresses, so an equal object rebuilt in its place would not pass.
    EXPECT_EQ(world.PersistentScene().Roots()[0].get(), &kept);
    auto sleepers = SleepersOf(*scenes.GetActiveScene());
    ASSERT_EQ(sleepers.size(), 3u);
    EXPECT_EQ(sleepers[0]->awakes, 1);
    EXPECT_EQ(sleepers[1]->awakes, 1);
    EXPECT_EQ(sleepers[2]->awakes, 0) << "inactive in the data";
}

TEST_F(SceneManagerFixture, AnAsynchronousLoadIsCarriedOutAtTheEndOfTheFrame) {
    ASSERT_EQ(scenes.LoadScene(0), "");
    SceneOperation load = scenes.LoadSceneAsync(1);
    // The request is merely queued: until the step runs, the old scene stays the active one.
    EXPECT_FALSE(load.IsDone());
    EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 0);
    world.Step(0.02f);
    EXPECT_TRUE(load.IsDone());
    EXPECT_TRUE(load.IsActivated());
    EXPECT_FALSE(load.Failed());
    EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 1);
    EXPECT_EQ(LoadedScenes(), 1);
    EXPECT_EQ(SleepersOf(*scenes.GetActiveScene())[0]->awakes, 1);
}

// Done and activated are separate states. A held back load is done once its objects exist, but
// their Awake waits until activation is allowed and a frame has ended.
TEST_F(SceneManagerFixture, AHeldBackSceneExistsButSleepsUntilActivationIsAllowed) {
    ASSERT_EQ(scenes.LoadScene(0), "");
    SceneOperation load = scenes.LoadSceneAsync(1);
    // Set before the first step, because that step would otherwise build and activate the scene in
    // one go.
    load.SetAllowSceneActivation(false);
    world.Step(0.02f);
    // A second frame shows that the scene stays asleep for as long as it is held, and not just for
    // the frame that built it.
    world.Step(0.02f);
    ASSERT_TRUE(load.IsDone());
    EXPECT_FALSE(load.IsActivated());
    EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 1) << "the new scene is the active one while it sleeps";
    EXPECT_EQ(LoadedScenes(), 1);
    auto sleepers = SleepersOf(*scenes.GetActiveScene());
    ASSERT_EQ(sleepers.size(), 3u) << "found, inactive ones included";
    for (Sleeper* sleeper : sleepers) EXPECT_EQ(sleeper->awakes, 0);

    load.SetAllowSceneActivation(true);
    // Allowing activation does nothing by itself; the step below carries it out.
    EXPECT_EQ(sleepers[0]->awakes, 0) << "wakes at the end of the frame";
    world.Step(0.02f);
    EXPECT_TRUE(load.IsActivated());
    EXPECT_EQ(sleepers[0]->awakes, 1);
    EXPECT_EQ(sleepers[0]->enables, 1);
    EXPECT_EQ(sleepers[1]->awakes, 1);
    EXPECT_EQ(sleepers[2]->awakes, 0) << "inactive in the data, still inactive";
    // Activation wakes the scene but does not switch on objects that were inactive in their own
    // right.
    EXPECT_FALSE(scenes.GetActiveScene()->Find("Off")->ActiveSelf());
}

// The queue is strictly first in, first out: a held load blocks the requests behind it, even those
// that could run.
TEST_F(SceneManagerFixture, RequestsAfterAHeldBackLoadWaitForItsActivation) {
    SceneOperation held = scenes.LoadSceneAsync(0);
    held.SetAllowSceneActivation(false);
    SceneOperation next = scenes.LoadSceneAsync(1);
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_TRUE(held.IsDone());
    EXPECT_FALSE(next.IsDone());
    EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 0);
    held.SetAllowSceneActivation(true);
    // One step is enough for both: the held scene activates, and the waiting load then replaces it
    // within the same frame.
    world.Step(0.02f);
    EXPECT_TRUE(next.IsDone());
    EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 1);
}

TEST_F(SceneManagerFixture, AFailedLoadIsAnErrorAndLeavesTheLoadedScenesAlone) {
    ASSERT_EQ(scenes.LoadScene(0), "");
    // Remembers a live object, so that the check after each failure can tell an untouched scene
    // from one that was rebuilt with the same index.
    Sleeper* before = SleepersOf(*scenes.GetActiveScene())[0];
    // One index just past the end and one below the start, the two sides of the builder's range
    // check.
    for (int index : {2, -1}) {
        SceneOperation load = scenes.LoadSceneAsync(index);
        world.Step(0.02f);
        EXPECT_TRUE(load.IsDone());
        EXPECT_TRUE(load.Failed());
        EXPECT_EQ(load.Error(), "no scene has build index " + std::to_string(index));
        EXPECT_TRUE(log.Contains("scenes: no scene has build index " + std::to_string(index)));
        EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 0);
        EXPECT_EQ(SleepersOf(*scenes.GetActiveScene())[0], before);
    }
    // The immediate load gives the same text as its return value that the queued one gives through
    // Error.
    EXPECT_EQ(scenes.LoadScene(5), "no scene has build index 5");
    EXPECT_EQ(LoadedScenes(), 1);
}

TEST_F(SceneManagerFixture, WithoutASceneBuilderOrLoaderEveryLoadFails) {
    // Takes the fixture's builder away. The SceneLoader has not been configured here either, so no
    // source of scenes is left.
    scenes.SetSceneBuilder(nullptr);
    SceneOperation load = scenes.LoadSceneAsync(0);
    world.Step(0.02f);
    EXPECT_TRUE(load.Failed());
    EXPECT_NE(load.Error().find("no scene builder"), std::string::npos);
}

TEST_F(SceneManagerFixture, UnloadingDestroysTheScenesObjectsAtTheEndOfTheFrame) {
    ASSERT_EQ(scenes.LoadScene(0), "");
    // A Ref turns false when its object is destroyed, so it can be asked afterwards where a plain
    // pointer would dangle.
    Engine::Ref<Engine::GameObject> root = scenes.GetActiveScene()->Find("Root");
    SceneOperation unload = scenes.UnloadSceneAsync(0);
    // Scene 1 was never loaded, so this request has nothing to unload and must fail without
    // disturbing the one before it.
    SceneOperation missing = scenes.UnloadSceneAsync(1);
    EXPECT_TRUE(root);
    world.Step(0.02f);
    EXPECT_TRUE(unload.IsDone());
    EXPECT_FALSE(unload.Failed());
    EXPECT_FALSE(root);
    EXPECT_EQ(LoadedScenes(), 0);
    // With no scene loaded there is no active one, and -1 stands for that.
    EXPECT_EQ(scenes.ActiveSceneBuildIndex(), -1);
    EXPECT_TRUE(missing.Failed());
}

namespace {
class Waiter : public Engine::Behaviour {
public:
    SceneOperation operation;
    // Stays 0 until the routine gets past its wait. That cannot be mistaken for a result, as the
    // first step is already frame 1.
    std::uint64_t resumedInFrame = 0;
    Engine::Routine Wait() {
        // The condition is asked again as frames pass, and the routine continues in the first one
        // where it finds the load done.
        co_await Engine::Until{[this] { return operation.IsDone(); }};
        resumedInFrame = GetWorld().GetTime().FrameCount();
    }
};
} // namespace

TEST_F(SceneManagerFixture, ARoutineWaitingForALoadResumesInTheNextFrame) {
    // Lives in the persistent scene, because the load would destroy a waiter in an ordinary scene
    // along with it.
    auto& waiter = world.CreateGameObject("Waiter", &world.PersistentScene()).AddComponent<Waiter>();
    waiter.operation = scenes.LoadSceneAsync(1);
    waiter.StartRoutine(waiter.Wait());
    world.Step(0.02f);
    EXPECT_EQ(waiter.resumedInFrame, 0u);
    world.Step(0.02f);
    // In frame 1 the routine looks before the load is carried out at the frame's end, so the
    // earliest it can see the result is frame 2.
    EXPECT_EQ(waiter.resumedInFrame, 2u);
}

namespace {
// Destroys another object when it is destroyed itself, as a pooled effect may.
class TakesOtherAlong : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> other;
    void OnDestroy() override {
        // The Ref has to be asked first, since the other object may already be gone when this one
        // is destroyed.
        if (other) GetWorld().Destroy(*other);
    }
};
} // namespace

// While the scene is being taken down, Last asks for First, an object of the same scene, to be
// destroyed too. The unload has to cope with its own list of objects being touched in that way.
TEST_F(SceneManagerFixture, UnloadingASceneWhoseObjectsDestroyEachOtherIsSafe) {
    ASSERT_EQ(scenes.LoadScene(0), "");
    Engine::Scene& scene = *scenes.GetActiveScene();
    auto& first = world.CreateGameObject("First", &scene);
    auto& last = world.CreateGameObject("Last", &scene);
    last.AddComponent<TakesOtherAlong>().other = &first;
    scenes.UnloadSceneAsync(0);
    world.Step(0.02f);
    // A second frame gives any destruction still pending from the first a chance to run.
    world.Step(0.02f);
    EXPECT_EQ(LoadedScenes(), 0);
}

namespace {
// Notes the active scene when it wakes, and makes an object of its own there.
class ActiveSceneWitness : public Engine::Behaviour {
public:
    std::string activeAtAwake;
    void Awake() override {
        activeAtAwake = GetWorld().ActiveScene()->GetName();
        // Names no scene, so the object goes to whichever scene is active at that moment.
        GetWorld().CreateGameObject("MadeAtAwake");
    }
};
} // namespace

// The new scene must become the active one before its objects wake. Otherwise what they create in
// Awake would land in the scene being replaced and disappear with it.
TEST_F(SceneManagerFixture, ALoadedScenesObjectsWakeWithItAsTheActiveScene) {
    ASSERT_EQ(scenes.LoadScene(0), "");
    // Replaces the builder of the fixture after scene 0 is loaded, so there is an old scene that
    // could wrongly be seen as active.
    scenes.SetSceneBuilder([](Engine::World& w, int index) -> SceneBuild {
        Engine::Scene& scene = w.CreateScene("Next", index);
        Engine::World::ConstructionScope construction(w);
        w.CreateGameObject("Witness", &scene).AddComponent<ActiveSceneWitness>();
        return &scene;
    });
    ASSERT_EQ(scenes.LoadScene(1), "");
    Engine::Scene& next = *scenes.GetActiveScene();
    EXPECT_EQ(next.Find("Witness")->GetComponent<ActiveSceneWitness>()->activeAtAwake, "Next");
    EXPECT_NE(next.Find("MadeAtAwake"), nullptr) << "objects made at waking belong to the new scene";
    EXPECT_EQ(LoadedScenes(), 1);
}

namespace {
// The game's way: scenes from build.json of a data folder, through the scene loader.
struct LoaderFixture : ::testing::Test {
    Engine::ScopedLogCapture log;
    TestSupport::TempFolder data;
    // The registry and the folder are declared before the world, so they are destroyed after it
    // and outlive the loader configured with them.
    Engine::TypeRegistry registry;
    Engine::World world;
    Engine::SceneManager& scenes = world.System<Engine::SceneManager>();

    LoaderFixture() {
        Engine::RegisterEngineTypes(registry);
        // The folder has to exist before files are written into it.
        std::filesystem::create_directory(data / "scenes");
        // A scene's place in this list is its build index: Camp is 0, Forest 1 and Broken 2.
        data.Write("build.json", R"({"scenes": ["scenes/Camp.json", "scenes/Forest.json", "scenes/Broken.json"]})");
        data.Write("scenes/Camp.json", R"({"objects": [{"name": "Fire"}]})");
        data.Write("scenes/Forest.json", R"({"objects": [{"name": "Tree", "children": [{"name": "Nest"}]}]})");
        // The line break puts the unknown key "colour" on the second line, which is the line
        // number the error message must name.
        data.Write("scenes/Broken.json", "{\"objects\": [{\"name\": \"Rock\",\n \"colour\": 1}]}");
        world.System<Engine::SceneLoader>().Configure(registry, data.Path());
    }
};
} // namespace

TEST_F(LoaderFixture, ScenesComeFromTheBuildListOfTheDataFolder) {
    ASSERT_EQ(scenes.LoadScene(0), "");
    // The JSON gives the scene no name of its own; "Camp" comes from the file name in the build
    // list.
    EXPECT_EQ(scenes.GetActiveScene()->GetName(), "Camp");
    SceneOperation load = scenes.LoadSceneAsync(1);
    load.SetAllowSceneActivation(false);
    world.Step(0.02f);
    ASSERT_TRUE(load.IsDone());
    EXPECT_FALSE(load.Failed()) << load.Error();
    EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 1);
    Engine::GameObject* tree = scenes.GetActiveScene()->Find("Tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->ActiveInHierarchy()) << "asleep until released";
    load.SetAllowSceneActivation(true);
    world.Step(0.02f);
    // A path with a slash leads from a root to its child; the child is active in the hierarchy
    // only now that its parent is awake as well.
    EXPECT_TRUE(scenes.GetActiveScene()->Find("Tree/Nest")->ActiveInHierarchy());
}

// Index 3 is past the end of the build list. Index 2 is in the list, but its file is refused with
// the file name and line, so the error comes up while the scene is being read.
TEST_F(LoaderFixture, ABadIndexOrABrokenSceneFileIsAnErrorAndTheCampStays) {
    ASSERT_EQ(scenes.LoadScene(0), "");
    struct Case {
        int index;
        const char* mentions;
    } cases[] = {{3, "no scene has build index 3"}, {2, "scenes/Broken.json:2"}};
    for (auto& c : cases) {
        SceneOperation load = scenes.LoadSceneAsync(c.index);
        world.Step(0.02f);
        EXPECT_TRUE(load.Failed());
        EXPECT_NE(load.Error().find(c.mentions), std::string::npos) << load.Error();
        EXPECT_EQ(scenes.GetActiveScene()->GetName(), "Camp");
        EXPECT_NE(scenes.GetActiveScene()->Find("Fire"), nullptr);
        // Catches a half-built scene left behind, which the checks on the active scene alone would
        // not notice.
        EXPECT_EQ(world.Scenes().size(), 2u) << "the camp and the persistent scene, nothing left of the failed one";
    }
}
