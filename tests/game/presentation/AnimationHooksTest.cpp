// The hooks that animator states and animation events raise: the state
// invoker's once-per-play rule, the IK pass's log line and the attack relay.
#include "game/presentation/AttackAnim.hpp"

#include "tests/game/GameDataFixture.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorControllerLoader.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace GameTest;

namespace {

struct AnimationHooksFixture : ::testing::Test {
    Engine::World world;
    Engine::ScopedLogCapture log;
    // Maps the behaviour type names in a controller's text to the game's classes. It is filled in
    // the constructor, before a test can read a controller.
    Engine::StateMachineBehaviourFactory behaviours;
    // Owns each controller that was read, because the animator is handed only a raw pointer.
    // Growing the vector moves the owning pointers and not the controllers, so earlier pointers
    // stay good.
    std::vector<std::unique_ptr<Engine::AnimatorController>> controllers;
    Engine::GameObject* figure = nullptr;
    Engine::Animator* animator = nullptr;
    std::vector<double> attacks; // game times at which AttackAnim's hook was raised

    AnimationHooksFixture() {
        world.CreateScene("Level");
        world.System<Engine::SceneLoader>().Configure(Registry(), {}); // animation events call through it
        Game::RegisterGameBehaviours(behaviours, Registry());
    }
    Engine::AnimatorController* Read(const std::string& text) {
        controllers.push_back(Engine::ReadAnimatorController(text, "Figure.json", behaviours));
        return controllers.back().get();
    }
    // A figure whose AttackAnim notes the game time of every Attack.
    void MakeFigure(const std::string& controller) {
        // The text is read first, so one that throws leaves no half-built figure in the world.
        Engine::AnimatorController* read = Read(controller);
        figure = &world.CreateGameObject("Figure");
        auto& relay = figure->AddComponent<AttackAnim>();
        // The listener is in place before the animator is added, so even an Attack from the first
        // update is noted.
        FieldOf<Engine::Event<>>(relay, "animatorEvent").AddListener([this] {
            attacks.push_back(world.GetTime().Now());
        });
        // A second call overwrites figure and animator without removing the old object; a test
        // that makes several figures destroys each one itself.
        animator = &figure->AddComponent<Engine::Animator>(read);
    }
    // An eighth of a second is exact in binary, so eight frames add up to exactly one play of a
    // one-second clip, and boundary cases such as offset 1 do not hang on rounding.
    void Frames(int count, float dt = 0.125f) {
        for (int i = 0; i < count; ++i) world.Step(dt);
    }
};

// A one-second state carrying the invoker, whose hook calls AttackAnim.Attack.
std::string InvokerController(const char* offset, bool loop) {
    // The offset is pasted in as text and becomes a JSON number, so "0.5" reads as "offset": 0.5.
    return std::string(R"({"clips": [{"name": "Swing", "length": 1, "loop": )") + (loop ? "true" : "false") +
           R"(}], "states": [{"name": "Swing", "clip": "Swing", "behaviours": [{"type": "AnimationStateInvoker", "offset": )" +
           offset + R"(, "OnStateEvent": [{"component": "AttackAnim", "operation": "Attack"}]}]}]})";
}

} // namespace

TEST_F(AnimationHooksFixture, TheStateInvokerRaisesOncePerPlayWhenTheStatePassesItsOffset) {
    struct Case {
        const char* offset;
        bool loop;
        std::vector<double> expected; // frames of 1/8 s: the state's time is the game time
    };
    // Offset 0 is raised at 0.125 in the first play, because that is the first update, and then at
    // 1.0 and 2.0, where an update falls exactly on the start of a play. Offset 1 is raised at the
    // end of each play.
    const Case cases[] = {
        {"0", true, {0.125, 1.0, 2.0}}, // at the first update of each play
        {"0.5", true, {0.5, 1.5, 2.5}},
        {"1", true, {1.0, 2.0}},
        {"0.5", false, {0.5}}, // one play only, however long the state is held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("offset ") + c.offset + (c.loop ? ", looping" : ", once"));
        attacks.clear();
        MakeFigure(InvokerController(c.offset, c.loop));
        // The clock runs on from case to case, so times are measured from the moment each figure
        // is made.
        double start = world.GetTime().Now();
        // 23 frames are 2.875 s, which stops short of 3.0, where the looping cases with offset 0
        // and 1 would raise once more.
        Frames(23);
        ASSERT_EQ(attacks.size(), c.expected.size());
        for (std::size_t i = 0; i < attacks.size(); ++i) EXPECT_NEAR(attacks[i] - start, c.expected[i], 1e-4);
        // A figure left alive would go on adding to the shared attacks list during the next case.
        world.Destroy(*figure);
        Frames(1);
    }
}

TEST_F(AnimationHooksFixture, TheStateInvokerStartsOverWhenItsStateIsEnteredAgain) {
    MakeFigure(R"({"parameters": [{"name": "Again", "type": "trigger"}],
      "clips": [{"name": "Swing", "length": 1, "loop": true}],
      "states": [{"name": "Swing", "clip": "Swing", "behaviours": [{"type": "AnimationStateInvoker", "offset": 0.5,
                   "OnStateEvent": [{"component": "AttackAnim", "operation": "Attack"}]}]}],
      "anyState": [{"to": "Swing", "conditions": [{"parameter": "Again"}], "canTransitionToSelf": true}]})");
    // 5 frames are 0.625 s, just past the offset of 0.5 in the first play.
    Frames(5);
    ASSERT_EQ(attacks.size(), 1u);
    animator->SetTrigger("Again"); // back to the start of the first play
    // Without a restart the next raise would be due at 1.5 s, but only 1.25 s have passed by the
    // end of these frames. The second attack therefore shows that entering the state again reset
    // the count of plays.
    Frames(5);
    EXPECT_EQ(attacks.size(), 2u) << "the new first play raises again at its offset";
}

TEST_F(AnimationHooksFixture, AControllerNamingAnUnknownListenerDoesNotLoad) {
    // In order: an operation the component lacks, a component that does not exist, an operation
    // that needs arguments, and a listener without a component. Each is refused while the text is
    // read, before a state could play.
    for (const char* listener : {R"({"component": "AttackAnim", "operation": "Swing"})",
                                 R"({"component": "NoSuchThing", "operation": "Attack"})",
                                 R"({"component": "Inventory", "operation": "AddArrow"})", // takes arguments
                                 R"({"operation": "Attack"})"}) {
        SCOPED_TRACE(listener);
        std::string text = std::string(R"({"states": [{"name": "S", "behaviours": [{"type": "AnimationStateInvoker",
          "OnStateEvent": [)") +
                           listener + "]}]}]}";
        EXPECT_THROW(Read(text), Engine::AnimatorControllerError);
    }
    // An offset is a share of one play: 0, 0.5 and 1 load in the tests above, while 1.5 lies
    // beyond the end of the play.
    EXPECT_THROW(
        Read(R"({"states": [{"name": "S", "behaviours": [{"type": "AnimationStateInvoker", "offset": 1.5}]}]})"),
        Engine::AnimatorControllerError);
}

TEST_F(AnimationHooksFixture, TheIKPassLogsOnceForEveryPassOfItsState) {
    MakeFigure(R"({"states": [{"name": "Aim", "behaviours": [{"type": "IKPass"}]}]})");
    Frames(3);
    long lines = 0;
    // The comparison adds 1 for a matching line and 0 for others, so unrelated log output does not
    // disturb the count.
    for (const std::string& line : log.Texts()) lines += line == "State IK!";
    EXPECT_EQ(lines, 3);
}

TEST_F(AnimationHooksFixture, AnAnimationEventCallingAttackRaisesTheRelaysHookAtItsMoment) {
    MakeFigure(
        R"({"clips": [{"name": "Throw", "length": 1, "loop": true, "events": [{"time": 0.5, "function": "Attack"}]}],
      "states": [{"name": "Throw", "clip": "Throw"}]})");
    // 16 frames are 2 s, two whole plays, so the event at 0.5 comes up at 0.5 and 1.5. The world
    // is new and the clock starts at zero, so no start time is subtracted.
    Frames(16);
    ASSERT_EQ(attacks.size(), 2u);
    EXPECT_NEAR(attacks[0], 0.5, 1e-4);
    EXPECT_NEAR(attacks[1], 1.5, 1e-4);
}
