/*
 * Runs clips with timed events on a real Animator and checks which component operations get
 * called, with what argument and in which frame. The fixture puts a recording component and an
 * animator on one object; each step of the world advances the clip, and events whose time is
 * passed are called by name through the type registry of the world's scene loader. The component
 * logs each call with the frame number, so expected lists check order and timing together. Where a
 * call cannot be made, the captured log is checked instead.
 */
#include "ControllerShelf.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TypeRegistry.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// The numbers show up in the recorded text: an event argument "Sword" reaches Pick as 1 and is
// logged as "Pick 1".
enum class Kind { Arrow = 0, Sword = 1 };

// Records its operations with the frame they came in.
struct Receiver : Behaviour {
    // One entry per call, in call order, as the operation, its argument if it takes one, "@" and
    // the frame: "TakeDamage 3@1".
    std::vector<std::string> calls;
    // Makes Hide switch off the object from inside the event call, while its animator is still
    // working through the frame.
    bool disableOnHide = false;

    // A clip's "function" is matched against these registered strings, so a method left out here
    // cannot be reached by an event.
    static void Describe(TypeBuilder<Receiver>& type) {
        type.Operation("Attack", &Receiver::Attack)
            .Operation("ShowProjectile", &Receiver::ShowProjectile)
            .Operation("Hide", &Receiver::Hide)
            .Operation("TakeDamage", &Receiver::TakeDamage)
            .Operation("Scale", &Receiver::Scale)
            .Operation("Say", &Receiver::Say)
            .Operation("Pick", &Receiver::Pick)
            .Operation("Added", &Receiver::Added);
    }
    // The frame is read from the world the component lives in, and the first Step counts as frame
    // 1.
    void Note(const std::string& what) {
        calls.push_back(what + "@" + std::to_string(GetWorld().GetTime().FrameCount()));
    }
    void Attack() { Note("Attack"); }
    void ShowProjectile() { Note("ShowProjectile"); }
    void Hide() {
        Note("Hide");
        if (disableOnHide) GetGameObject().SetActive(false);
    }
    void TakeDamage(std::int32_t damage) { Note("TakeDamage " + std::to_string(damage)); }
    // std::to_string prints a float with six decimals, hence "Scale 0.500000" in the expected
    // list.
    void Scale(float factor) { Note("Scale " + std::to_string(factor)); }
    void Say(const std::string& text) { Note("Say " + text); }
    void Pick(Kind kind) { Note("Pick " + std::to_string(static_cast<int>(kind))); }
    // Two parameters are more than the one constant argument an event can carry; registering it is
    // fine, binding an event to it is refused.
    void Added(Kind, std::int32_t) { Note("Added"); }
};

// Has no entry in the registry, so an event has to pass over it and still reach the other
// components.
struct Unregistered : Behaviour {};

// The members build on each other in order of declaration: the scene needs the world, the hero is
// created after the scene, and the receiver sits on the hero. Reordering them would use objects
// before they exist.
class AnimationEventTest : public ::testing::Test {
protected:
    TypeRegistry registry;
    World world;
    Scene& scene = world.CreateScene("Main");
    GameObject& hero = world.CreateGameObject("Hero");
    Receiver& receiver = hero.AddComponent<Receiver>();
    AnimationTest::ControllerShelf controllers;

    AnimationEventTest() {
        RegisterEngineTypes(registry);
        // Gives the text in a clip its enum value; without it "Sword" could not be turned into a
        // Kind.
        registry.AddEnum<Kind>("Kind", {{"Arrow", 0}, {"Sword", 1}});
        registry.AddComponent<Receiver>("Receiver");
        world.System<SceneLoader>().Configure(registry, "data"); // the events call the loader's registry
    }
    // Wraps one clip in a controller with the single state "S". The clip has to be named "C",
    // because that state refers to it by this name. Nothing plays until the world is stepped.
    Animator& Play(const char* clip) {
        std::string text = std::string(R"({"clips": [)") + clip + R"(], "states": [{"name": "S", "clip": "C"}]})";
        return hero.AddComponent<Animator>(controllers.Read(text));
    }
    // With the default step, frame n covers the clip time from (n - 1) x 0.1 to n x 0.1, which is
    // how the expected frame numbers are worked out.
    void Frames(int count, float seconds = 0.1f) {
        for (int i = 0; i < count; ++i) world.Step(seconds);
    }
};

TEST_F(AnimationEventTest, EventsFireInTheFrameThatPassesTheirTimeOncePerPlay) {
    // The later event is listed first on purpose: the calls must follow time, not the order in the
    // file. 0.25 lies in frame 3 and 0.75 in frame 8; the second play adds ten frames, giving 13
    // and 18.
    Play(R"({"name": "C", "length": 1, "loop": true, "events": [
              {"time": 0.75, "function": "ShowProjectile"}, {"time": 0.25, "function": "Attack"}]})");
    Frames(20); // frame n ends at n x 0.1 s
    EXPECT_THAT(receiver.calls,
                ::testing::ElementsAre("Attack@3", "ShowProjectile@8", "Attack@13", "ShowProjectile@18"));
}

TEST_F(AnimationEventTest, AFrameLongerThanTheClipFiresEachEventOncePerPlayItCovers) {
    Play(R"({"name": "C", "length": 0.2, "loop": true, "events": [
              {"time": 0.05, "function": "Attack"}, {"time": 0.15, "function": "ShowProjectile"}]})");
    // 1/3 s times a scale of 3 is 1 s of game time, or 1 / 0.2 = 5 plays with two events each: ten
    // calls in one frame.
    world.GetTime().SetTimeScale(3);
    world.Step(1.0f / 3.0f); // one frame of 1 s of game time: five plays
    EXPECT_THAT(receiver.calls, ::testing::ElementsAre("Attack@1", "ShowProjectile@1", "Attack@1", "ShowProjectile@1",
                                                       "Attack@1", "ShowProjectile@1", "Attack@1", "ShowProjectile@1",
                                                       "Attack@1", "ShowProjectile@1"));
}

TEST_F(AnimationEventTest, EventsAtTheStartAndTheEndOfALoopFireOnceEachPerPlay) {
    Play(R"({"name": "C", "length": 0.5, "loop": true, "events": [
              {"time": 0, "function": "Attack"}, {"time": 0.5, "function": "ShowProjectile"}]})");
    // Frame 5 reaches 0.5 s, at once the end of the first play and the start of the second, so the
    // end event comes before the start event. The same happens in frame 10.
    Frames(10);
    EXPECT_THAT(receiver.calls,
                ::testing::ElementsAre("Attack@1", "ShowProjectile@5", "Attack@5", "ShowProjectile@10", "Attack@10"));
}

TEST_F(AnimationEventTest, AClipThatDoesNotLoopFiresItsEventsOnceAndStaysAtItsEnd) {
    Animator& animator = Play(R"({"name": "C", "length": 0.3, "events": [{"time": 0.3, "function": "Attack"}]})");
    Frames(10);
    EXPECT_THAT(receiver.calls, ::testing::ElementsAre("Attack@3"));
    // The normalized time keeps counting past the end: 1 s played over a length of 0.3 s is about
    // 3.33, though the event fired once.
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 1.0f / 0.3f, 1e-4f);
}

TEST_F(AnimationEventTest, TheConstantArgumentIsReadAsTheOperationsParameterType) {
    Play(R"({"name": "C", "length": 1, "events": [
              {"time": 0.1, "function": "TakeDamage", "argument": 3},
              {"time": 0.2, "function": "Scale", "argument": 0.5},
              {"time": 0.3, "function": "Say", "argument": "Hit"},
              {"time": 0.4, "function": "Pick", "argument": "Sword"},
              {"time": 0.5, "function": "TakeDamage"},
              {"time": 0.6, "function": "Attack", "argument": 7}]})");
    // One event falls in each frame. The fifth has no argument and the operation gets 0; the sixth
    // has one that Attack does not take, and it is dropped.
    Frames(6);
    EXPECT_THAT(receiver.calls, ::testing::ElementsAre("TakeDamage 3@1", "Scale 0.500000@2", "Say Hit@3", "Pick 1@4",
                                                       "TakeDamage 0@5", "Attack@6"));
}

TEST_F(AnimationEventTest, AnArgumentThatDoesNotFitIsReportedOnceAndTheOperationIsNotCalled) {
    ScopedLogCapture log;
    Play(
        R"({"name": "C", "length": 0.2, "loop": true, "events": [{"time": 0.1, "function": "TakeDamage", "argument": "lots"}]})");
    // 0.5 s of a 0.2 s loop passes the event at 0.1, 0.3 and 0.5, yet a single line may be logged.
    Frames(5);
    EXPECT_TRUE(receiver.calls.empty());
    auto lines = log.Texts();
    // Has to be an ASSERT: with an empty log the next check would index past the end.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0],
                ::testing::HasSubstr("argument of animation event \"TakeDamage\" of clip \"C\" does not fit"));
}

TEST_F(AnimationEventTest, EveryEnabledRegisteredComponentWithTheOperationGetsTheEvent) {
    Receiver& second = hero.AddComponent<Receiver>();
    Receiver& disabled = hero.AddComponent<Receiver>();
    hero.AddComponent<Unregistered>();
    // Switches off this one component; the object and its animator go on running.
    disabled.SetEnabled(false);
    Play(R"({"name": "C", "length": 1, "events": [{"time": 0.1, "function": "Attack"}]})");
    Frames(2);
    EXPECT_EQ(receiver.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 1u);
    EXPECT_TRUE(disabled.calls.empty());
}

TEST_F(AnimationEventTest, AnEventNobodyTakesIsReportedOnce) {
    ScopedLogCapture log;
    Play(R"({"name": "C", "length": 0.2, "loop": true, "events": [{"time": 0.1, "function": "AtackCallback"}]})");
    // 1 s holds five plays of 0.2 s, so the event goes unanswered five times and is reported once.
    Frames(10);
    auto lines = log.Texts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], ::testing::HasSubstr("\"AtackCallback\" of clip \"C\" has no receiver"));
    EXPECT_THAT(lines[0], ::testing::HasSubstr("\"Hero\""));
}

TEST_F(AnimationEventTest, AnOperationTakingTwoArgumentsCannotBeAnEvent) {
    ScopedLogCapture log;
    Play(R"({"name": "C", "length": 1, "events": [{"time": 0.1, "function": "Added"}]})");
    Frames(2);
    EXPECT_TRUE(receiver.calls.empty());
    ASSERT_EQ(log.Texts().size(), 1u);
    // The message uses the registered type and operation names.
    EXPECT_THAT(log.Texts()[0], ::testing::HasSubstr("Receiver.Added, which takes more than one argument"));
}

TEST_F(AnimationEventTest, WithoutAConfiguredLoaderEventsReachNobody) {
    // A separate world whose loader is never configured, so there is no registry to look the
    // operation up in, although the component does have a matching method.
    World bare;
    bare.CreateScene("Main");
    GameObject& object = bare.CreateGameObject("Hero");
    Receiver& lonely = object.AddComponent<Receiver>();
    object.AddComponent<Animator>(controllers.Read(
        R"({"clips": [{"name": "C", "length": 1, "events": [{"time": 0.1, "function": "Attack"}]}], "states": [{"name": "S", "clip": "C"}]})"));
    ScopedLogCapture log;
    bare.Step(0.2f);
    EXPECT_TRUE(lonely.calls.empty());
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_THAT(log.Texts()[0], ::testing::HasSubstr("\"Attack\" of clip \"C\" has no receiver"));
}

TEST_F(AnimationEventTest, AnEventThatDisablesItsObjectEndsTheFrameOfThatAnimator) {
    receiver.disableOnHide = true;
    Play(R"({"name": "C", "length": 0.1, "loop": true, "events": [
              {"time": 0.02, "function": "Hide"}, {"time": 0.05, "function": "Attack"}]})");
    // The step spans three plays of 0.1 s, which would be six calls. The first Hide ends them,
    // including the Attack later in the same play.
    world.Step(0.3f);
    EXPECT_THAT(receiver.calls, ::testing::ElementsAre("Hide@1"));
}

TEST_F(AnimationEventTest, EngineOperationsAreBindableToo) {
    // An event can set the animator's own trigger through its registered operation.
    Animator& animator = hero.AddComponent<Animator>(controllers.Read(R"({
      "parameters": [{"name": "next", "type": "trigger"}],
      "clips": [{"name": "C", "length": 0.2, "events": [{"time": 0.1, "function": "SetTrigger", "argument": "next"}]}],
      "states": [{"name": "A", "clip": "C", "transitions": [{"to": "B", "conditions": [{"parameter": "next"}]}]},
                 {"name": "B"}]})"));
    // The first frame reaches 0.1 s and sets the trigger; within the second the transition has
    // been taken.
    Frames(2);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("B"));
}

} // namespace
