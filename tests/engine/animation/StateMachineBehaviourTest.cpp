/*
 * Checks when an Animator calls the behaviours attached to its states, and with what times.
 * Recorder behaviours are made from the controller text by a factory the fixture fills, and each
 * hook adds a line to one shared journal, so the order of calls across several behaviours can be
 * compared as a list of strings. Other tests read a transform from inside the IK hook and check
 * that animators sharing a controller do not share behaviours.
 */
#include "engine/animation/Animator.hpp"
#include "ControllerShelf.hpp"
#include "engine/scene/DataNode.hpp"
#include "engine/core/World.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Global because the animator's behaviours are made by the factory and the test has no other
// common place for them to write to. The fixture clears it, or lines from an earlier test would
// stay in.
std::vector<std::string> journal;

// Writes every call with its label (a field from the controller file) and the state's time.
struct Recorder : StateMachineBehaviour {
    std::string label;
    explicit Recorder(std::string l) : label(std::move(l)) {}
    // Gives lines such as "a update Shoot 0.50". Two decimals hide float rounding, so the tests
    // can compare whole strings.
    void Note(const char* hook, const AnimatorStateInfo& state) {
        char time[32];
        std::snprintf(time, sizeof time, "%.2f", state.normalizedTime);
        journal.push_back(label + " " + hook + " " + std::string(state.name) + " " + time);
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override { Note("enter", s); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override { Note("update", s); }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { Note("exit", s); }
    void OnStateIK(Animator&, const AnimatorStateInfo& s, int) override { Note("ik", s); }
};

class StateMachineBehaviourTest : public ::testing::Test {
protected:
    World world;
    Scene& scene = world.CreateScene("Main");
    GameObject& hero = world.CreateGameObject("Hero");
    AnimationTest::ControllerShelf controllers;

    StateMachineBehaviourTest() {
        journal.clear();
        // Registered before any test reads a controller, since Read hands this factory to the
        // loader along with the text.
        controllers.behaviours.Register("Recorder", [](const DataNode& fields) {
            fields.ExpectOnly({"label"});
            return std::make_unique<Recorder>(fields.Get("label").AsText());
        });
    }
    Animator& Make(const char* text) { return hero.AddComponent<Animator>(controllers.Read(text)); }
};

// Shoot carries two recorders to show that behaviours of one state are called in the order of the
// file, each hook for both before the next hook starts.
const char* kAttack = R"({
  "parameters": [{"name": "Attack", "type": "trigger"}],
  "clips": [{"name": "Shot", "length": 0.2}],
  "states": [
    {"name": "Idle", "behaviours": [{"type": "Recorder", "label": "idle"}],
     "transitions": [{"to": "Shoot", "conditions": [{"parameter": "Attack"}]}]},
    {"name": "Shoot", "clip": "Shot", "behaviours": [{"type": "Recorder", "label": "a"}, {"type": "Recorder", "label": "b"}],
     "transitions": [{"to": "Idle", "exitTime": 1}]}]})";

TEST_F(StateMachineBehaviourTest, BehavioursOfTheCurrentStateAreToldOfEnterUpdateIKAndExitInOrder) {
    Animator& animator = Make(kAttack);
    world.Step(0.1f);
    // The state is entered at time 0 and then advanced by the frame, so update and IK already see
    // 0.10.
    EXPECT_THAT(journal, ::testing::ElementsAre("idle enter Idle 0.00", "idle update Idle 0.10", "idle ik Idle 0.10"));
    journal.clear();
    animator.SetTrigger("Attack");
    world.Step(0.1f);
    world.Step(0.15f); // Shoot ends after 0.1 s; Idle gets the other 0.05 s
    // Idle exits at 0.10, the time it had before this frame, as the whole frame goes to Shoot: 0.1
    // of 0.2 s is 0.50. In the last frame Shoot gets an exit at 1.00 but no update or IK; those go
    // only to Idle, the state the frame ends in.
    EXPECT_THAT(journal, ::testing::ElementsAre("idle exit Idle 0.10", "a enter Shoot 0.00", "b enter Shoot 0.00",
                                                "a update Shoot 0.50", "b update Shoot 0.50", "a ik Shoot 0.50",
                                                "b ik Shoot 0.50", "a exit Shoot 1.00", "b exit Shoot 1.00",
                                                "idle enter Idle 0.00", "idle update Idle 0.05", "idle ik Idle 0.05"));
}

TEST_F(StateMachineBehaviourTest, TheIKPassComesOncePerFrameAfterThePoseIsApplied) {
    struct PoseReader : StateMachineBehaviour {
        GameObject* bow = nullptr;
        std::vector<float> seen;
        // Reads the bow's height during the hook itself; were the pose applied after it, each
        // value would be that of the frame before.
        void OnStateIK(Animator&, const AnimatorStateInfo&, int) override {
            seen.push_back(bow->GetTransform().LocalPosition().y);
        }
    };
    GameObject& bow = world.CreateGameObject("Bow", hero.GetTransform());
    controllers.behaviours.Register<PoseReader>("PoseReader");
    Animator& animator = Make(R"({
      "clips": [{"name": "Draw", "length": 1, "tracks": [
        {"path": "Bow", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 1, 0]}]}]}],
      "states": [{"name": "Draw", "clip": "Draw", "behaviours": [{"type": "PoseReader"}]}]})");
    // Behaviours exist as soon as the component is added. The pointer has to be set before the
    // first step, because the hook uses it unchecked.
    animator.GetBehaviour<PoseReader>()->bow = &bow;
    world.Step(0.25f);
    world.Step(0.25f);
    EXPECT_THAT(animator.GetBehaviour<PoseReader>()->seen, ::testing::ElementsAre(0.25f, 0.5f));
}

TEST_F(StateMachineBehaviourTest, EachAnimatorHasItsOwnBehaviours) {
    // One controller for both animators: it is shared data, while the behaviour objects belong to
    // each animator, so a field set through one does not show in the other.
    AnimatorController* controller = controllers.Read(kAttack);
    Animator& first = hero.AddComponent<Animator>(controller);
    Animator& second = world.CreateGameObject("Other").AddComponent<Animator>(controller);
    ASSERT_NE(first.GetBehaviour<Recorder>(), nullptr);
    EXPECT_NE(first.GetBehaviour<Recorder>(), second.GetBehaviour<Recorder>());
}

} // namespace
