/*
 * Puts a level manager into a small level and checks where it places the hero and camera, when it
 * raises its event and how it answers the keys Q, Z, R and E. The constructor wires the manager
 * while its object is switched off. Begin then sets the level on the AppController, switches the
 * manager on and steps one frame, in that order, because the level is read during that frame.
 * Press and Frames drive the world from there.
 */
#include "game/level/GameManager.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Input.hpp"
#include "engine/scene/AssetStore.hpp"
#include "game/level/AppController.hpp"
#include "game/treasure/Cash.hpp"
#include "tests/support/GameTypes.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using TestSupport::SetGameField;

namespace {

constexpr float kFrame = 0.02f;

// A level with three spawn points, a hero, a camera, the cash and a level
// manager that is switched on by Begin, once a test has set the level.
struct Level {
    Engine::World world;
    // Made from the world above, so it has to stay declared after it: members are initialised in
    // declaration order.
    Cash& cash = world.System<Engine::AssetStore>().Create<Cash>("Cash");
    Engine::GameObject* hero = nullptr;
    Engine::GameObject* camera = nullptr;
    AppController* controller = nullptr;
    GameManager* manager = nullptr;
    std::vector<Engine::Vec3> spawns{{0, 0, 0}, {0, 0, 66}, {0, 0, 106}};
    // Empty until the event is raised, then the number of the frame of the latest raise. A test
    // can reset it to see whether another raise follows.
    std::optional<std::uint64_t> raisedInFrame;

    Level() {
        world.CreateScene("Level");
        world.System<Engine::Input>();
        hero = &world.CreateGameObject("Hero");
        // Away from every spawn point, as the camera is too, so a position equal to a spawn point
        // shows that the manager moved them.
        hero->GetTransform().SetPosition({3, 0, -4});
        camera = &world.CreateGameObject("Main Camera");
        camera->GetTransform().SetPosition({3, 9, -12});
        controller = &world.CreateGameObject("AppController").AddComponent<AppController>();

        Engine::GameObject& object = world.CreateGameObject("GameManager");
        // Switched off before the manager is added, so that it does not start until the fields
        // below are filled in.
        object.SetActive(false);
        manager = &object.AddComponent<GameManager>();
        std::vector<Engine::Ref<Engine::GameObject>> points;
        for (std::size_t i = 0; i < spawns.size(); ++i) {
            Engine::GameObject& point = world.CreateGameObject("SpawnPoint" + std::to_string(i + 1));
            point.GetTransform().SetPosition(spawns[i]);
            points.emplace_back(point);
        }
        SetGameField(*manager, "spawnPoints", points);
        SetGameField(*manager, "cash", Engine::Ref<Cash>(&cash));
        SetGameField(*manager, "player", Engine::Ref<Engine::GameObject>(hero));
        SetGameField(*manager, "CameraTransform", Engine::Ref<Engine::GameObject>(camera));
        TestSupport::GameField<Engine::Event<>>(*manager, "ActiveMoventEvent").AddListener([this] {
            raisedInFrame = world.GetTime().FrameCount();
        });
    }
    // This body runs before the members are destroyed, so the static instance is cleared while the
    // world still exists.
    ~Level() { AppController::instance.Reset(); }

    void Begin(std::int32_t level) {
        controller->level = level;
        manager->GetGameObject().SetActive(true);
        Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(kFrame);
    }
    // Keys going down (and up again) before the next frame.
    void Press(std::initializer_list<Engine::KeyCode> keys) {
        auto& input = world.System<Engine::Input>();
        for (Engine::KeyCode key : keys) input.PushKey(key, true);
        Frames(1);
        for (Engine::KeyCode key : keys) input.PushKey(key, false);
        Frames(1);
    }
};

// Level is kept apart from the test class so that a test can build further levels of its own, one
// for each case.
struct LevelFixture : ::testing::Test, Level {};

// Stands for a gate opened in an earlier run: it raises the level before its first frame.
class ReplayedGate : public Engine::Behaviour {
public:
    void Start() override { ++AppController::instance->level; }
};

} // namespace

TEST_F(LevelFixture, AFreshGameStartsTheHeroAtTheFirstSpawnPointWithTheCameraOnIt) {
    Begin(1);
    EXPECT_EQ(hero->GetTransform().Position(), spawns[0]);
    EXPECT_EQ(camera->GetTransform().Position(), spawns[0]) << "the camera is brought to the hero";
    EXPECT_EQ(world.GetTime().VSyncCount(), 0) << "the frame rate is not tied to the display";
}

TEST_F(LevelFixture, TheHeroStartsAtTheSpawnPointOfTheLevelAndALevelBeyondTheListTakesTheLast) {
    struct Case {
        std::int32_t level;
        Engine::Vec3 start;
        const char* logged; // the error, or nullptr
    } cases[] = {
        {2, {0, 0, 66}, nullptr},
        {3, {0, 0, 106}, nullptr},
        {5, {0, 0, 106}, "level 5 has no spawn point (the list holds 3)"},
    };
    for (const Case& c : cases) {
        // Opened before the level is built, so the cases without an error also prove that setting
        // up and starting the level logs nothing.
        Engine::ScopedLogCapture log;
        Level fixture;
        fixture.Begin(c.level);
        EXPECT_EQ(fixture.hero->GetTransform().Position(), c.start) << "level " << c.level;
        if (c.logged)
            EXPECT_TRUE(log.Contains("GameManager on \"GameManager\": " + std::string(c.logged) +
                                     "; the hero starts at entry 3"));
        else EXPECT_TRUE(log.Texts().empty());
    }
}

// Begin is not used, since the gate has to be in the world before the first frame. Level 1 raised
// once gives 2, which is the spawn point at index 1.
TEST_F(LevelFixture, TheLevelStartReadsTheLevelAfterTheGatesOfTheSameFrameHaveRaisedIt) {
    controller->level = 1;
    manager->GetGameObject().SetActive(true);
    world.CreateGameObject("Gate").AddComponent<ReplayedGate>(); // enabled after the level manager
    Frames(1);
    EXPECT_EQ(hero->GetTransform().Position(), spawns[1]);
}

TEST_F(LevelFixture, ActiveMoventEventIsRaisedOnceOneFrameAfterTheLevelStart) {
    Begin(1);
    const std::uint64_t startFrame = world.GetTime().FrameCount();
    EXPECT_FALSE(raisedInFrame.has_value());
    Frames(1);
    ASSERT_TRUE(raisedInFrame.has_value());
    EXPECT_EQ(*raisedInFrame, startFrame + 1);
    // Emptied so that a second raise in the next ten frames would show.
    raisedInFrame.reset();
    Frames(10);
    EXPECT_FALSE(raisedInFrame.has_value());
}

TEST_F(LevelFixture, QAddsTenThousandAndZEmptiesTheCashActingInThatOrderInOneFrame) {
    Begin(1);
    cash.amount(5);
    Press({Engine::KeyCode::Q});
    Press({Engine::KeyCode::Q});
    EXPECT_EQ(cash.amount(), 20005);
    // Z is pushed first on purpose: if the order of pushing counted, the cash would be emptied and
    // then raised to 10000 instead of ending at 0.
    Press({Engine::KeyCode::Z, Engine::KeyCode::Q});
    EXPECT_EQ(cash.amount(), 0) << "Q is handled first, then Z";
    auto& input = world.System<Engine::Input>();
    input.PushKey(Engine::KeyCode::Q, true);
    Frames(5);
    EXPECT_EQ(cash.amount(), 10000) << "a held key acts on the frame it goes down only";
    input.PushKey(Engine::KeyCode::Q, false);
}

TEST_F(LevelFixture, QNearTheTopOfTheRangeStopsThereInsteadOfWrappingIntoADebt) {
    Begin(1);
    // Three below the largest 32-bit value, so adding 10000 would overflow; the sum has to be cut
    // to the maximum.
    cash.amount(std::numeric_limits<std::int32_t>::max() - 3);
    Press({Engine::KeyCode::Q});
    EXPECT_EQ(cash.amount(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(LevelFixture, RRunsTheGameThreeTimesFasterAndEBringsItBack) {
    Begin(1);
    Press({Engine::KeyCode::R});
    EXPECT_EQ(world.GetTime().TimeScale(), 3.0f);
    Press({Engine::KeyCode::E});
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
    // With both down in one frame the scale becomes 3 and then 1, so the slower speed wins.
    Press({Engine::KeyCode::R, Engine::KeyCode::E});
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f) << "E is tested after R";
}
