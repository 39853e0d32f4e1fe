#include "engine/animation/AnimationEventReceiver.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorControllerLoader.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Takes the events named "Attack", "ShowProjectile" and "Hide"; records when each came.
struct Receiver : Behaviour, AnimationEventReceiver {
    std::vector<std::string> calls;
    std::vector<AnimationEventArgument> arguments;
    bool disableOnHide = false;

    bool OnAnimationEvent(const AnimationEvent& event) override {
        if (event.function != "Attack" && event.function != "ShowProjectile" && event.function != "Hide")
            return false;
        calls.push_back(event.function + "@" + std::to_string(GetWorld().GetTime().FrameCount()));
        arguments.push_back(event.argument);
        if (disableOnHide && event.function == "Hide") GetGameObject().SetActive(false);
        return true;
    }
};

class AnimationEventTest : public ::testing::Test {
protected:
    World world;
    Scene& scene = world.CreateScene("Main");
    GameObject& hero = world.CreateGameObject("Hero");
    Receiver& receiver = hero.AddComponent<Receiver>();

    Animator& Play(const char* clip) {
        std::string text = std::string(R"({"clips": [)") + clip +
                           R"(], "states": [{"name": "S", "clip": "C"}]})";
        static const StateMachineBehaviourFactory none;
        return hero.AddComponent<Animator>(ReadAnimatorController(nlohmann::json::parse(text), "test.json", none));
    }
    void Frames(int count, float seconds = 0.1f) {
        for (int i = 0; i < count; ++i) world.Step(seconds);
    }
};

TEST_F(AnimationEventTest, EventsFireInTheFrameThatPassesTheirTimeOncePerPlay) {
    Play(R"({"name": "C", "length": 1, "loop": true, "events": [
              {"time": 0.75, "function": "ShowProjectile"}, {"time": 0.25, "function": "Attack"}]})");
    Frames(20); // frame n ends at n x 0.1 s
    EXPECT_THAT(receiver.calls, ::testing::ElementsAre("Attack@3", "ShowProjectile@8", "Attack@13", "ShowProjectile@18"));
}

TEST_F(AnimationEventTest, AFrameLongerThanTheClipFiresEachEventOncePerPlayItCovers) {
    Play(R"({"name": "C", "length": 0.2, "loop": true, "events": [
              {"time": 0.05, "function": "Attack"}, {"time": 0.15, "function": "ShowProjectile"}]})");
    world.GetTime().SetTimeScale(3);
    world.Step(1.0f / 3.0f); // one frame of 1 s of game time: five plays
    EXPECT_THAT(receiver.calls, ::testing::ElementsAre("Attack@1", "ShowProjectile@1", "Attack@1", "ShowProjectile@1",
                                                       "Attack@1", "ShowProjectile@1", "Attack@1", "ShowProjectile@1",
                                                       "Attack@1", "ShowProjectile@1"));
}

TEST_F(AnimationEventTest, EventsAtTheStartAndTheEndOfALoopFireOnceEachPerPlay) {
    Play(R"({"name": "C", "length": 0.5, "loop": true, "events": [
              {"time": 0, "function": "Attack"}, {"time": 0.5, "function": "ShowProjectile"}]})");
    Frames(10);
    EXPECT_THAT(receiver.calls, ::testing::ElementsAre("Attack@1", "ShowProjectile@5", "Attack@5", "ShowProjectile@10",
                                                       "Attack@10"));
}

TEST_F(AnimationEventTest, AClipThatDoesNotLoopFiresItsEventsOnceAndStaysAtItsEnd) {
    Animator& animator = Play(R"({"name": "C", "length": 0.3, "events": [{"time": 0.3, "function": "Attack"}]})");
    Frames(10);
    EXPECT_THAT(receiver.calls, ::testing::ElementsAre("Attack@3"));
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 1.0f / 0.3f, 1e-4f);
}

TEST_F(AnimationEventTest, TheConstantArgumentReachesTheOperation) {
    Play(R"({"name": "C", "length": 1, "events": [
              {"time": 0.1, "function": "Attack", "argument": 3},
              {"time": 0.2, "function": "Attack", "argument": 0.5},
              {"time": 0.3, "function": "Attack", "argument": "Hit"},
              {"time": 0.4, "function": "Attack"}]})");
    Frames(5);
    ASSERT_EQ(receiver.arguments.size(), 4u);
    EXPECT_EQ(std::get<int>(receiver.arguments[0]), 3);
    EXPECT_FLOAT_EQ(std::get<float>(receiver.arguments[1]), 0.5f);
    EXPECT_EQ(std::get<std::string>(receiver.arguments[2]), "Hit");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(receiver.arguments[3]));
}

TEST_F(AnimationEventTest, EveryEnabledReceiverOnTheObjectGetsTheEvent) {
    Receiver& second = hero.AddComponent<Receiver>();
    Receiver& disabled = hero.AddComponent<Receiver>();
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
    Frames(10);
    auto lines = log.Texts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], ::testing::HasSubstr("\"AtackCallback\" of clip \"C\" has no receiver"));
    EXPECT_THAT(lines[0], ::testing::HasSubstr("\"Hero\""));
}

TEST_F(AnimationEventTest, AnEventThatDisablesItsObjectEndsTheFrameOfThatAnimator) {
    receiver.disableOnHide = true;
    Play(R"({"name": "C", "length": 0.1, "loop": true, "events": [
              {"time": 0.02, "function": "Hide"}, {"time": 0.05, "function": "Attack"}]})");
    world.Step(0.3f);
    EXPECT_THAT(receiver.calls, ::testing::ElementsAre("Hide@1"));
}

} // namespace
