// The save manager with scenes and identities from data files, as the game
// ships them: build.json, a SaveManager object in every scene, saveables with
// their ID and starting record set in scene data.
#include "game/persistence/SaveManager.hpp"

#include "engine/scene/SceneLoader.hpp"
#include "tests/game/persistence/PersistenceTestSupport.hpp"

using namespace PersistenceTest;

namespace {

const char* const kCamp = R"({"objects": [
  {"name": "Systems", "children": [{"name": "SaveManager", "components": [{"type": "SaveManager"}]}]},
  {"name": "Campfire", "components": [{"type": "SaveableExample",
    "fields": {"ID": "0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9", "_Data": {"savingStuff": 1}}}]}
]})";
const char* const kForest = R"({"objects": [
  {"name": "SaveManager", "components": [{"type": "SaveManager"}]},
  {"name": "Hollow", "active": false, "components": [{"type": "SaveableExample",
    "fields": {"ID": "99999999-8888-4777-8666-555555555555", "_Data": {"savingStuff": 2}}}]}
]})";

struct SceneDataFixture : ::testing::Test {
    TestSupport::TempFolder data;
    TestSupport::TempFolder saves;
    Engine::ScopedLogCapture log;
    std::unique_ptr<Engine::World> world;

    SceneDataFixture() {
        std::filesystem::create_directory(data / "scenes");
        data.Write("build.json", R"({"scenes": ["scenes/Camp.json", "scenes/Forest.json"]})");
        data.Write("scenes/Camp.json", kCamp);
        data.Write("scenes/Forest.json", kForest);
    }
    ~SceneDataFixture() override {
        world.reset();
        SaveManager::ResetProcessState();
    }
    // A start of the game: a fresh process that boots into the camp.
    void Start() {
        world.reset();
        SaveManager::ResetProcessState();
        world = std::make_unique<Engine::World>();
        world->System<Engine::SceneLoader>().Configure(Registry(), data.Path());
        auto& app = world->System<Engine::Application>();
        app.SetDataFolder(saves.Path());
        app.AddStartHook(&SaveManager::OnGameStarted);
        app.Start();
        ASSERT_EQ(world->System<Engine::SceneManager>().LoadScene(0), "");
    }
    Engine::Scene& Active() { return *world->System<Engine::SceneManager>().GetActiveScene(); }
    SaveableExample& Example(const char* path) { return *Active().Find(path)->GetComponent<SaveableExample>(); }
};

} // namespace

TEST_F(SceneDataFixture, AGameSavedInTheForestStartsThereAgainWithItsRecords) {
    Start();
    ASSERT_TRUE(log.Contains("############# SAVE SYSTEM: NEW GAME"));
    Example("Campfire").LoadData(R"({"savingStuff":10})"); // as a change in play would register it
    world->Step(0.02f);                                    // the start-up resume: the game runs from now on
    ASSERT_EQ(world->System<Engine::SceneManager>().LoadScene(1), "");
    Example("Hollow").LoadData(R"({"savingStuff":20})");
    world->Step(0.02f);
    world->System<Engine::Application>().SetPaused(true); // saves "Scene" 1 and both records

    Start();
    EXPECT_TRUE(log.Contains("############# SAVE SYSTEM: JUMP TO LAST SCENE"));
    for (int frame = 0; frame < 3; ++frame) world->Step(0.02f);
    EXPECT_EQ(Active().GetName(), "Forest");
    EXPECT_EQ(Example("Hollow").SaveData(), R"({"savingStuff":20})") << "loaded, though inactive";
    EXPECT_EQ(Example("Hollow").GUID().ToString(), "99999999-8888-4777-8666-555555555555");
    EXPECT_EQ(world->FindComponents<SaveManager>(Active()).size(), 0u) << "the forest's own manager is gone";
    EXPECT_TRUE(SaveManager::isGameRunning);
}
