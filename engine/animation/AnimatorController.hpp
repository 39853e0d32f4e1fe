#pragma once
// An animator controller: the parameters, states and transitions one
// Animator plays. An asset, shared read-only by every animator that uses it,
// loaded from a JSON file in data/animators/ (format in
// AnimatorControllerLoader.hpp); its name is the file's name without ".json".
//
// Transition rules, checked at the current state's time, first the
// transitions from any state, then those of the current state, each in order:
//  * every condition must hold; a transition without conditions needs an exit time;
//  * with an exit time e (normalized), the transition may fire only from the
//    moment playback reaches e; for a looping state with e < 1 that is from
//    e to the end of every play, otherwise from e on;
//  * firing consumes the triggers its conditions test, leaves the old state
//    and enters the new one at its start; time left in the frame plays on in
//    the new state, so a transition at an exit time loses no time.
#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/StateMachineBehaviour.hpp"
#include "engine/scene/Asset.hpp"
#include "engine/scene/DataNode.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A stable 32-bit hash of a state or parameter name (FNV-1a).
std::uint32_t StringToHash(std::string_view name);

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    std::uint32_t hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    bool defaultBool = false; // also the start value of a trigger (normally unset)
};

enum class AnimatorConditionMode {
    If,      // a bool is true, or a trigger is set
    IfNot,   // a bool is false
    Greater, // a float is greater than the threshold
    Less     // a float is less than the threshold
};

struct AnimatorCondition {
    int parameter = -1; // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int destination = -1; // index of the state entered
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;               // normalized time of the current state
    bool canTransitionToSelf = false; // transitions from any state only
};

// How to make one state behaviour for each animator that plays the state.
struct StateBehaviourRecipe {
    std::string type;
    StateMachineBehaviourFactory::Make make;
    std::shared_ptr<const DataNode> fields; // the behaviour's own keys (all but "type")
};

struct AnimatorState {
    std::string name;
    std::uint32_t hash = 0;
    int clip = -1;   // index into the controller's clips; -1: no clip (plays 1 s, no loop)
    float speed = 1; // 0 or more
    std::vector<StateBehaviourRecipe> behaviours;
    std::vector<AnimatorTransition> transitions;
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    int defaultState = 0;

    int FindParameter(std::string_view parameterName) const;
    int FindState(std::string_view stateName) const;
    // The clip of a state, or nullptr for a state without one.
    const AnimationClip* ClipOf(const AnimatorState& state) const;
    float LengthOf(const AnimatorState& state) const;
    bool LoopsOf(const AnimatorState& state) const;
};

} // namespace Engine
