/*
 * Checks how controller JSON becomes an AnimatorController and how faulty JSON is refused. Most
 * tests pass text through Read, which parses it under a made-up path with a small set of behaviour
 * types; two go through the file loader to cover reading from disk. A good controller is checked
 * field by field, with names resolved to indices. For bad input the error text is the result under
 * test: it begins with the file, goes on with the line where there is one, and names the place
 * within the JSON.
 */
#include "engine/animation/AnimatorControllerLoader.hpp"

#include "engine/scene/DataNode.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace Engine;

namespace {

// Offers two behaviour types: "IKPass", which takes no fields, and "Picky", which needs "offset".
// Together they cover an unknown type, a surplus field and a missing one.
StateMachineBehaviourFactory Factory() {
    struct Plain : StateMachineBehaviour {};
    StateMachineBehaviourFactory factory;
    factory.Register<Plain>("IKPass");
    factory.Register("Picky", [](const DataNode& fields) -> std::unique_ptr<StateMachineBehaviour> {
        // The value is thrown away; reading it is what makes a missing "offset" an error, which
        // the loader reports with the place of the behaviour.
        fields.Get("offset").AsNumber();
        return std::make_unique<Plain>();
    });
    return factory;
}

// Nothing is opened at this path. It supplies the controller's name, "Test", and the start of each
// error message.
std::unique_ptr<AnimatorController> Read(const std::string& text) {
    return ReadAnimatorController(text, "data/animators/Test.json", Factory());
}

TEST(AnimatorControllerLoader, ReadsParametersClipsStatesAndTransitions) {
    // The sample breaks the natural order in two places: the event at 0.4 stands before the one at
    // 0.1, and the default state is the second one. A loader that just kept file order or took the
    // first state would fail.
    auto controller = Read(R"({
      "parameters": [{"name": "open", "type": "bool", "default": true},
                     {"name": "Hide", "type": "trigger"},
                     {"name": "runMultiplier", "type": "float", "default": 1.5}],
      "clips": [{"name": "Lid", "length": 0.5, "loop": true,
                 "events": [{"time": 0.4, "function": "B"}, {"time": 0.1, "function": "A", "argument": 2}],
                 "tracks": [{"path": "Lid", "property": "rotation",
                             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 90, 0]}]}]}],
      "defaultState": "Open",
      "states": [{"name": "Closed"},
                 {"name": "Open", "clip": "Lid", "speed": 2, "behaviours": [{"type": "IKPass"}],
                  "transitions": [{"to": "Closed", "exitTime": 0.5,
                                   "conditions": [{"parameter": "open", "is": false}]}]}],
      "anyState": [{"to": "Closed", "conditions": [{"parameter": "Hide"},
                                                    {"parameter": "runMultiplier", "greater": 0.5}],
                    "canTransitionToSelf": true}]})");
    EXPECT_EQ(controller->GetName(), "Test") << "named after its file";
    ASSERT_EQ(controller->parameters.size(), 3u);
    EXPECT_TRUE(controller->parameters[0].defaultBool);
    EXPECT_EQ(controller->parameters[1].type, AnimatorParameterType::Trigger);
    EXPECT_FLOAT_EQ(controller->parameters[2].defaultFloat, 1.5f);

    const AnimationClip& clip = controller->clips.at(0);
    EXPECT_TRUE(clip.loop);
    ASSERT_EQ(clip.events.size(), 2u);
    EXPECT_EQ(clip.events[0].function, "A") << "events are kept in order of time";
    EXPECT_EQ(clip.events[0].argument.AsInteger(), 2);
    ASSERT_EQ(clip.tracks.size(), 1u);
    // 0.25 s is halfway between the keys at 0 and 0.5, so the turn about y is half of 90 degrees.
    // The tolerance allows for the conversion back to Euler angles.
    EXPECT_NEAR(ToEuler(clip.tracks[0].SampleRotation(0.25f)).y, 45, 1e-3f);

    // States and clips are referred to by index: "Open" is the second state, so 1, and its clip
    // "Lid" is the first clip, so 0.
    EXPECT_EQ(controller->defaultState, 1);
    const AnimatorState& open = controller->states[1];
    EXPECT_EQ(open.clip, 0);
    EXPECT_FLOAT_EQ(open.speed, 2);
    ASSERT_EQ(open.behaviours.size(), 1u);
    EXPECT_EQ(open.behaviours[0].type, "IKPass");
    ASSERT_EQ(open.transitions.size(), 1u);
    EXPECT_TRUE(open.transitions[0].hasExitTime);
    // A bool condition keeps no value of its own; "is": false is stored as the mode IfNot.
    EXPECT_EQ(open.transitions[0].conditions[0].mode, AnimatorConditionMode::IfNot);

    ASSERT_EQ(controller->anyStateTransitions.size(), 1u);
    const AnimatorTransition& any = controller->anyStateTransitions[0];
    EXPECT_TRUE(any.canTransitionToSelf);
    // A trigger condition names just its parameter and becomes If, while "greater": 0.5 becomes a
    // mode plus a threshold.
    EXPECT_EQ(any.conditions[0].mode, AnimatorConditionMode::If);
    EXPECT_EQ(any.conditions[1].mode, AnimatorConditionMode::Greater);
    EXPECT_FLOAT_EQ(any.conditions[1].threshold, 0.5f);
}

TEST(AnimatorControllerLoader, AStateWithoutAClipPlaysOneSecondWithoutLooping) {
    auto controller = Read(R"({"states": [{"name": "Empty"}]})");
    // LengthOf and LoopsOf answer for states without a clip too, so callers need no special case:
    // here 1 s and no loop.
    EXPECT_FLOAT_EQ(controller->LengthOf(controller->states[0]), 1);
    EXPECT_FALSE(controller->LoopsOf(controller->states[0]));
    // With no "defaultState" in the file the first state is taken.
    EXPECT_EQ(controller->defaultState, 0);
}

// One faulty controller. The json should hold a single fault, so that the message can come from
// nothing else.
struct BadCase {
    const char* what;
    const char* json;
    const char* message; // part of the error
};

// Carries no set-up of its own; it exists to hand a BadCase to the parameterized test.
class AnimatorControllerFaults : public ::testing::TestWithParam<BadCase> {};

TEST_P(AnimatorControllerFaults, AreRefusedWithTheFileAndThePlace) {
    try {
        Read(GetParam().json);
        // Reached when nothing was thrown; "what" then tells which case slipped through.
        FAIL() << "accepted: " << GetParam().what;
    } catch (const AnimatorControllerError& error) {
        // The colon after the path belongs to the check, since the line number follows it. The
        // number itself varies with the case and is tested separately below.
        EXPECT_THAT(error.what(), ::testing::StartsWith("data/animators/Test.json:"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr(GetParam().message));
    }
}

// Each message is matched as a substring, so most give just the end of the place, while some spell
// it out from the root. Indices in a place count from 0, and a named clip or state adds its name,
// as in clips[0] ("C").events[0].time. When adding a case, keep the rest of the JSON valid,
// including at least one state, or another fault may be reported first.
INSTANTIATE_TEST_SUITE_P(
    AnimatorControllerLoader, AnimatorControllerFaults,
    ::testing::Values(
        BadCase{"no states", R"({"states": []})", "states: a controller needs at least one state"},
        BadCase{"misspelt key", R"({"states": [{"name": "A"}], "anyStates": []})", "unknown key \"anyStates\""},
        BadCase{
            "two parameters of one name",
            R"({"parameters": [{"name": "a", "type": "bool"}, {"name": "a", "type": "float"}], "states": [{"name": "S"}]})",
            "parameters[1]: a second parameter named \"a\""},
        BadCase{"unknown parameter type",
                R"({"parameters": [{"name": "a", "type": "int"}], "states": [{"name": "S"}]})",
                "parameters[0].type: expected \"float\", \"bool\" or \"trigger\", not \"int\""},
        BadCase{"zero clip length", R"({"clips": [{"name": "C", "length": 0}], "states": [{"name": "S"}]})",
                "clips[0] (\"C\").length: must be greater than 0"},
        BadCase{
            "event past the end",
            R"({"clips": [{"name": "C", "length": 1, "events": [{"time": 1.5, "function": "F"}]}], "states": [{"name": "S"}]})",
            "clips[0] (\"C\").events[0].time: must lie within the clip, 0 to 1"},
        BadCase{"keys out of order",
                R"({"clips": [{"name": "C", "length": 1, "tracks": [{"path": "A", "property": "scale",
                     "keys": [{"time": 0.5, "value": [1, 1, 1]}, {"time": 0.2, "value": [2, 2, 2]}]}]}], "states": [{"name": "S"}]})",
                "tracks[0].keys[1].time: keys must be in order of time"},
        BadCase{"bad vector",
                R"({"clips": [{"name": "C", "length": 1, "tracks": [{"path": "A", "property": "position",
                     "keys": [{"time": 0, "value": [1, 1]}]}]}], "states": [{"name": "S"}]})",
                "keys[0].value: expected a list of 3 numbers"},
        BadCase{"unknown clip", R"({"states": [{"name": "S", "clip": "Nope"}]})",
                "states[0] (\"S\").clip: no clip named \"Nope\""},
        BadCase{"two states of one name", R"({"states": [{"name": "S"}, {"name": "S"}]})",
                "states[1]: a second state named \"S\""},
        BadCase{"negative speed", R"({"states": [{"name": "S", "speed": -1}]})", "speed: must be 0 or more"},
        BadCase{"unknown destination", R"({"states": [{"name": "S", "transitions": [{"to": "T", "exitTime": 1}]}]})",
                "states[0] (\"S\").transitions[0].to: no state named \"T\""},
        BadCase{"transition that always fires", R"({"states": [{"name": "S", "transitions": [{"to": "S"}]}]})",
                "needs conditions or an exit time"},
        BadCase{"unknown condition parameter",
                R"({"states": [{"name": "S", "transitions": [{"to": "S", "conditions": [{"parameter": "x"}]}]}]})",
                "conditions[0].parameter: no parameter named \"x\""},
        BadCase{"bool condition without a value",
                R"({"parameters": [{"name": "b", "type": "bool"}],
                    "states": [{"name": "S", "transitions": [{"to": "S", "conditions": [{"parameter": "b"}]}]}]})",
                "a bool condition takes \"is\""},
        BadCase{"float condition with both bounds",
                R"({"parameters": [{"name": "f", "type": "float"}],
                    "states": [{"name": "S", "transitions": [{"to": "S", "conditions": [{"parameter": "f", "less": 1, "greater": 0}]}]}]})",
                "either \"greater\" or \"less\""},
        BadCase{"trigger condition with a value",
                R"({"parameters": [{"name": "t", "type": "trigger"}],
                    "anyState": [{"to": "S", "conditions": [{"parameter": "t", "is": false}]}], "states": [{"name": "S"}]})",
                "anyState[0].conditions[0]: a trigger condition takes nothing but the parameter"},
        BadCase{
            "self option on a state transition",
            R"({"states": [{"name": "S", "transitions": [{"to": "S", "exitTime": 1, "canTransitionToSelf": true}]}]})",
            "unknown key \"canTransitionToSelf\""},
        BadCase{"unknown behaviour type", R"({"states": [{"name": "S", "behaviours": [{"type": "IKPas"}]}]})",
                "behaviours[0].type: no state behaviour type named \"IKPas\""},
        BadCase{"behaviour refusing its fields", R"({"states": [{"name": "S", "behaviours": [{"type": "Picky"}]}]})",
                "behaviours[0]: missing \"offset\""},
        BadCase{"field a plain behaviour does not take",
                R"({"states": [{"name": "S", "behaviours": [{"type": "IKPass", "weight": 1}]}]})",
                "behaviours[0]: unknown key \"weight\""},
        BadCase{"wrong kind of value", R"({"states": [{"name": "S", "speed": "fast"}]})",
                "speed: expected a number, found text"},
        BadCase{"unknown default state", R"({"states": [{"name": "S"}], "defaultState": "T"})",
                "defaultState: no state named \"T\""}));

TEST(AnimatorControllerLoader, AFaultNamesTheLineItIsOn) {
    try {
        // The text is broken over lines so that the bad "to" stands on the fourth: brace,
        // "states", the state's name, then "transitions". An error naming the start of the state
        // would say 3.
        Read("{\n  \"states\": [\n    {\"name\": \"S\",\n     \"transitions\": [{\"to\": \"T\", \"exitTime\": 1}]}\n  "
             "]\n}\n");
        FAIL() << "accepted an unknown state";
    } catch (const AnimatorControllerError& error) {
        EXPECT_THAT(error.what(),
                    ::testing::StartsWith("data/animators/Test.json:4: states[0] (\"S\").transitions[0].to"));
    }
}

TEST(AnimatorControllerLoader, AFileThatIsNotJsonIsRefusedWithTheLineOfTheFault) {
    // Malformed JSON is tested through the file loader, which needs a real file; the full path is
    // kept because the message has to start with it.
    std::string path = ::testing::TempDir() + "broken_controller.json";
    std::ofstream(path) << "{\n  \"states\": [\n    {\"name\": \"S\",}\n  ]\n}\n";
    try {
        LoadAnimatorControllerFile(path, Factory());
        FAIL() << "accepted a broken file";
    } catch (const AnimatorControllerError& error) {
        // The fault is in the syntax, so the message has a line but no place such as states[0].
        EXPECT_THAT(error.what(), ::testing::StartsWith(path + ":3: malformed JSON"));
    }
    std::filesystem::remove(path);
}

TEST(AnimatorControllerLoader, AMissingFileIsRefusedByName) {
    try {
        LoadAnimatorControllerFile("/nonexistent/Hero.json", Factory());
        FAIL() << "read a file that is not there";
    } catch (const AnimatorControllerError& error) {
        // No text was read, so there is no line to name. The whole message is compared, which also
        // shows that none is added.
        EXPECT_STREQ(error.what(), "/nonexistent/Hero.json: cannot open the file");
    }
}

} // namespace
