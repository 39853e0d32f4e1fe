/*
 * Drives Animator's state machine through a real World and checks what it reports back. A test
 * usually reads a controller from JSON text through the shelf, sets parameters on the component,
 * steps the world, and then looks at the name and normalized time of the current state.
 * Transitions are taken inside world.Step, so a parameter change shows in the state only after the
 * next step. Expected times follow from the step lengths, so changing a step or a clip length
 * means working out the numbers again.
 */
#include "engine/animation/Animator.hpp"

#include "ControllerShelf.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/TypeRegistry.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Idle reaches three other states by three kinds of condition: a bool, a float threshold and a
// trigger. Shoot has no condition and leaves when its clip has played once. Dead has neither a
// clip nor a way out and is reached only through the any-state transition. At a Vertical of
// exactly -0.1 neither "less" nor "greater" holds, so the value moves nothing in either direction.
const char* kLocomotion = R"({
  "parameters": [
    {"name": "Run", "type": "bool"},
    {"name": "Vertical", "type": "float", "default": 0},
    {"name": "Attack", "type": "trigger"},
    {"name": "die", "type": "trigger"}
  ],
  "clips": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Run", "length": 0.5, "loop": true},
    {"name": "Shoot", "length": 0.5}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle", "transitions": [
      {"to": "Run", "conditions": [{"parameter": "Run", "is": true}]},
      {"to": "Backwards", "conditions": [{"parameter": "Vertical", "less": -0.1}]},
      {"to": "Shoot", "conditions": [{"parameter": "Attack"}]}]},
    {"name": "Run", "clip": "Run", "transitions": [
      {"to": "Idle", "conditions": [{"parameter": "Run", "is": false}]}]},
    {"name": "Backwards", "clip": "Run", "transitions": [
      {"to": "Idle", "conditions": [{"parameter": "Vertical", "greater": -0.1}]}]},
    {"name": "Shoot", "clip": "Shoot", "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Dead"}
  ],
  "anyState": [{"to": "Dead", "conditions": [{"parameter": "die"}]}]
})";

class AnimatorTest : public ::testing::Test {
protected:
    World world;
    Scene& scene = world.CreateScene("Main");
    GameObject& hero = world.CreateGameObject("Hero");
    AnimationTest::ControllerShelf controllers;

    // The shelf keeps the controller it reads, and the component gets only a plain pointer to it.
    Animator& Make(const char* text) { return hero.AddComponent<Animator>(controllers.Read(text)); }
    std::string State(const Animator& animator) const { return std::string(animator.GetCurrentStateInfo().name); }
};

// One row of the table below. All rows run on the same animator, so the state one row ends in is
// where the next begins, and rows cannot be reordered freely.
struct ParameterStep {
    std::string what;
    std::function<void(Animator&)> change;
    std::string state; // after the next frame
};

TEST_F(AnimatorTest, ParameterChangesDriveTheTransitions) {
    Animator& animator = Make(kLocomotion);
    // Shoot lasts 0.5 s. The trigger row plays 0.1 s of it and the next row brings it to 0.2 s, so
    // setting Run there cannot move it yet. The "die" trigger then interrupts it without waiting
    // for the exit time, because an any-state transition applies in whatever state is current.
    const std::vector<ParameterStep> steps = {
        {"nothing set", [](Animator&) {}, "Idle"},
        {"run", [](Animator& a) { a.SetBool("Run", true); }, "Run"},
        {"still running", [](Animator&) {}, "Run"},
        {"stop", [](Animator& a) { a.SetBool("Run", false); }, "Idle"},
        {"float at the threshold is not less", [](Animator& a) { a.SetFloat("Vertical", -0.1f); }, "Idle"},
        {"float below the threshold", [](Animator& a) { a.SetFloat("Vertical", -0.5f); }, "Backwards"},
        {"float back above", [](Animator& a) { a.SetFloat("Vertical", 0.2f); }, "Idle"},
        {"trigger", [](Animator& a) { a.SetTrigger("Attack"); }, "Shoot"},
        {"bool set while a one-shot plays", [](Animator& a) { a.SetBool("Run", true); }, "Shoot"},
        {"any state wins", [](Animator& a) { a.SetTrigger("die"); }, "Dead"},
        {"no way out of a dead end", [](Animator& a) { a.SetBool("Run", true); }, "Dead"},
    };
    for (const ParameterStep& step : steps) {
        step.change(animator);
        world.Step(0.1f);
        EXPECT_EQ(State(animator), step.state) << step.what;
    }
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionItFires) {
    Animator& animator = Make(kLocomotion);
    // Lets the animator settle in Idle first, so that the trigger is taken from a state already
    // playing.
    world.Step(0.1f);
    animator.SetTrigger("Attack");
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));
    world.Step(0.1f);
    EXPECT_EQ(State(animator), "Shoot");
    EXPECT_FALSE(animator.IsTriggerSet("Attack"));
    // Back in Idle after the one-shot, nothing fires it again.
    for (int i = 0; i < 6; ++i) world.Step(0.1f);
    // Shoot had 0.1 s behind it, and six more steps make 0.7 s, which is 0.2 s past its end. A
    // trigger still set would have sent Idle back to Shoot by now.
    EXPECT_EQ(State(animator), "Idle");
}

TEST_F(AnimatorTest, ATriggerNoTransitionTakesStaysSetUntilOneDoesOrItIsReset) {
    Animator& animator = Make(kLocomotion);
    animator.SetBool("Run", true);
    world.Step(0.1f);
    animator.SetTrigger("Attack"); // Run has no transition on it
    world.Step(0.1f);
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));
    animator.SetBool("Run", false);
    world.Step(0.1f); // Run -> Idle
    world.Step(0.1f); // Idle -> Shoot on the waiting trigger
    EXPECT_EQ(State(animator), "Shoot");

    // Set and reset between two steps, so no transition sees the trigger; otherwise the any-state
    // transition would have led to Dead. Shoot has played only 0.2 s of its 0.5 s after this step,
    // so it has not ended by itself either.
    animator.SetTrigger("die");
    animator.ResetTrigger("die");
    world.Step(0.1f);
    EXPECT_EQ(State(animator), "Shoot");
}

TEST_F(AnimatorTest, NormalizedTimeCountsCompletedPlaysInItsWholePart) {
    Animator& animator = Make(kLocomotion);
    animator.SetBool("Run", true);
    world.Step(0.1f); // enters Run at once; the clip is 0.5 s long
    // The frame that enters a state also plays it: 0.1 s of a 0.5 s clip is 0.2.
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.2f, 1e-5f);
    for (int i = 0; i < 11; ++i) world.Step(0.1f);
    // Twelve steps make 1.2 s, and 1.2 / 0.5 = 2.4: two whole plays and 0.4 of the third. The
    // value is not wrapped at 1 for a looping clip.
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 2.4f, 1e-4f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().loop);
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().length, 0.5f);
}

TEST_F(AnimatorTest, SpeedsOfTheAnimatorAndTheStateAndTheTimeScaleMultiply) {
    // A state without a clip counts its time as if it were 1 s long, so its normalized time equals
    // the seconds played.
    Animator& animator = Make(R"({"states": [{"name": "Slow", "speed": 0.5}]})");
    animator.SetSpeed(2);
    world.GetTime().SetTimeScale(3);
    world.Step(0.1f);
    // 0.1 s * 0.5 (state) * 2 (animator) * 3 (time scale) = 0.3.
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.3f, 1e-5f);
    // A negative speed is held at 0, so an animator cannot be made to play backwards this way.
    animator.SetSpeed(-1);
    EXPECT_EQ(animator.GetSpeed(), 0);
}

// If the rest of the frame were dropped, Idle would start at 0 here and the timing of a chain of
// states would depend on the frame rate.
TEST_F(AnimatorTest, AnExitTimeReachedMidFrameCarriesTheRestOfTheFrameIntoTheNextState) {
    Animator& animator = Make(kLocomotion);
    world.Step(0.1f);
    animator.SetTrigger("Attack");
    world.Step(0.3f); // Shoot at 0.6 of 0.5 s
    world.Step(0.3f); // reaches its end after 0.2 s; 0.1 s left for Idle (1 s clip)
    EXPECT_EQ(State(animator), "Idle");
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.1f, 1e-5f);
}

TEST_F(AnimatorTest, ALoopingStateWithAnExitTimeBelowOneMayLeaveInTheLatePartOfEveryPlay) {
    // The exit time is measured within each play of the loop, so the transition may be taken from
    // 0.75 to 1, from 1.75 to 2 and so on. Were it compared with the total time, 1.4 would already
    // count as past 0.75 and A would be left too early.
    Animator& animator = Make(R"({
      "parameters": [{"name": "go", "type": "bool"}],
      "clips": [{"name": "Loop", "length": 1, "loop": true}],
      "states": [{"name": "A", "clip": "Loop", "transitions": [
                   {"to": "B", "exitTime": 0.75, "conditions": [{"parameter": "go", "is": true}]}]},
                 {"name": "B"}]})");
    world.Step(0.1f);
    for (int i = 0; i < 12; ++i) world.Step(0.1f); // 1.3: early in the second play
    animator.SetBool("go", true);
    world.Step(0.1f); // 1.4: the window of this play opens at 1.75
    EXPECT_EQ(State(animator), "A");
    for (int i = 0; i < 3; ++i) world.Step(0.1f); // 1.7
    EXPECT_EQ(State(animator), "A");
    world.Step(0.1f); // passes 1.75: leaves there, 0.05 s into B
    EXPECT_EQ(State(animator), "B");
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.05f, 1e-4f);
}

TEST_F(AnimatorTest, AnAnyStateTransitionDoesNotRestartItsOwnStateUnlessAllowed) {
    const char* text = R"({
      "parameters": [{"name": "hit", "type": "bool"}],
      "states": [{"name": "Idle"}, {"name": "Hit"}],
      "anyState": [{"to": "Hit", "conditions": [{"parameter": "hit", "is": true}], "canTransitionToSelf": %s}]})";
    // The text doubles as a printf format whose one %s takes the JSON literal, so any other
    // percent sign added to it would have to be doubled.
    for (bool self : {false, true}) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, text, self ? "true" : "false");
        Animator& animator = Make(buffer);
        // A bool, unlike a trigger, is not used up, so the condition holds in every frame and the
        // transition could fire each time.
        animator.SetBool("hit", true);
        world.Step(0.1f);
        world.Step(0.1f);
        world.Step(0.1f);
        EXPECT_EQ(State(animator), "Hit");
        float expected = self ? 0.1f : 0.3f; // restarted every frame, or played on
        EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, expected, 1e-5f) << "self " << self;
        // The next pass adds another Animator to the same hero, so this one is destroyed and a
        // step is run before that.
        world.Destroy(animator);
        world.Step(0.1f);
    }
}

TEST_F(AnimatorTest, EnablingAgainStartsOverWithDefaultsUnlessKeepingState) {
    // Both passes go through the same off and on again; only the flag differs. Run has no default
    // in the text and so starts as false, which is why the pass without keeping ends in Idle.
    for (bool keep : {false, true}) {
        Animator& animator = Make(kLocomotion);
        animator.SetKeepStateOnDisable(keep);
        animator.SetBool("Run", true);
        world.Step(0.1f);
        hero.SetActive(false);
        world.Step(0.1f);
        EXPECT_EQ(State(animator), "Run") << "a disabled animator does not advance";
        hero.SetActive(true);
        world.Step(0.1f);
        EXPECT_EQ(animator.GetBool("Run"), keep);
        EXPECT_EQ(State(animator), keep ? "Run" : "Idle");
        world.Destroy(animator);
        world.Step(0.1f);
    }
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreReportedOnceAndChangeNothing) {
    // The capture has to exist before the calls that log, and it covers reading the controller
    // too, so the count below also shows that a good text logs nothing.
    ScopedLogCapture log;
    Animator& animator = Make(kLocomotion);
    animator.SetBool("Atack", true);
    animator.SetBool("Atack", true);
    animator.SetFloat("Run", 1);
    EXPECT_EQ(animator.GetFloat("Run"), 0);
    EXPECT_FALSE(animator.GetBool("Run"));
    world.Step(0.1f);
    EXPECT_EQ(State(animator), "Idle");
    auto lines = log.Texts();
    // Four wrong calls give two lines: the repeated "Atack" is reported once, and SetFloat and
    // GetFloat on "Run" share one report. A mistyped read gives 0 and leaves the bool as it was.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], ::testing::HasSubstr("no parameter \"Atack\""));
    EXPECT_THAT(lines[1], ::testing::HasSubstr("\"Run\" is a bool, not a float"));
}

TEST_F(AnimatorTest, WithoutAControllerItDoesNothingAndReadsDefaults) {
    ScopedLogCapture log;
    Animator& animator = hero.AddComponent<Animator>();
    world.Step(0.1f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().name.empty());
    EXPECT_FALSE(animator.GetBool("open"));
    // A controller given later is picked up without enabling again: the next step enters its first
    // state.
    animator.SetController(controllers.Read(kLocomotion));
    world.Step(0.1f);
    EXPECT_EQ(State(animator), "Idle");
}

TEST_F(AnimatorTest, StateHashesMatchTheHashOfTheirNames) {
    Animator& animator = Make(kLocomotion);
    world.Step(0.1f);
    EXPECT_EQ(animator.GetCurrentStateInfo().nameHash, StringToHash("Idle"));
    // Guards against a hash that gives the same number for every name, which would pass the check
    // above.
    EXPECT_NE(StringToHash("Idle"), StringToHash("Run"));
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(AnimatorTest, SceneDataSetsTriggersBoolsAndFloatsThroughTheRegisteredOperations) {
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    const TypeInfo* type = registry.Find("Animator");
    ASSERT_NE(type, nullptr);
    Animator& animator = Make(kLocomotion);
    // Calls an operation the way scene data does, by its name and through untyped pointers. The
    // call takes an array of argument pointers, here of length one, so SetBool and SetFloat get
    // name and value packed in one struct. Nothing checks the type behind a void pointer: the
    // argument must have exactly the type the operation reads, hence std::string and not a
    // literal. A failed ASSERT leaves only this lambda, not the test.
    auto call = [&](const char* operation, auto argument) {
        const OperationInfo* info = type->FindOperation(operation);
        ASSERT_NE(info, nullptr) << operation;
        void* pointer = &argument;
        info->call(animator, &pointer);
    };
    call("SetBool", AnimatorBoolValue{"Run", true});
    call("SetFloat", AnimatorFloatValue{"Vertical", -0.5f});
    call("SetTrigger", std::string("Attack"));
    EXPECT_TRUE(animator.GetBool("Run"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Vertical"), -0.5f);
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));
    call("ResetTrigger", std::string("Attack"));
    EXPECT_FALSE(animator.IsTriggerSet("Attack"));
}

} // namespace

TEST_F(AnimatorTest, ParametersAnswerBeforeTheFirstEnablingAndStartOverAtIt) {
    GameObject& hidden = world.CreateGameObject("Miner");
    // Switched off before the component is added, so the animator has not been enabled when its
    // parameters are set.
    hidden.SetActive(false); // shown later, as a bought mine shows its miner
    Animator& animator = hidden.AddComponent<Animator>(controllers.Read(kLocomotion));
    animator.SetBool("Run", true);
    animator.SetFloat("Vertical", -0.5f);
    animator.SetTrigger("Attack");
    EXPECT_TRUE(animator.GetBool("Run"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Vertical"), -0.5f);
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));
    animator.ResetTrigger("Attack");
    EXPECT_FALSE(animator.IsTriggerSet("Attack"));

    hidden.SetActive(true);
    // Read before any step, so the reset happens within SetActive. A caller that wants its values
    // to last has to set them after showing the object.
    EXPECT_FALSE(animator.GetBool("Run")) << "enabling starts over with the default parameters";
    world.Step(0.1f);
    EXPECT_EQ(State(animator), "Idle");
}
