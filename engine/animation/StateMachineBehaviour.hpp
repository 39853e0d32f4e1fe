#pragma once
// Behaviour attached to a state of an animator controller. Each animator that
// plays the controller gets its own instances, made when the controller is
// set. The animator calls, at its animation point of the frame (World.hpp, step 6):
//   OnStateEnter   when a transition (or the start of play) enters the state
//   OnStateUpdate  every frame while the state is the current one, after
//                  playback advanced and its events fired (also in the frame it was entered)
//   OnStateIK      every frame while the state is the current one, after the
//                  pose of this frame is applied: the inverse-kinematics pass
//   OnStateExit    when a transition leaves the state
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Animator;
class DataNode;

// What an animator tells about the state it plays.
struct AnimatorStateInfo {
    std::string_view name;      // valid while the animator keeps its controller
    std::uint32_t nameHash = 0; // StringToHash(name)
    float normalizedTime = 0;   // whole part: completed plays; fraction: progress of this play
    float length = 0;           // seconds of one play at speed 1
    float speed = 1;            // the state's speed
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateIK(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

// Makes state behaviours by type name, from the fields a controller file
// gives them (an object of the behaviour's keys but "type"). A maker throws
// DataError for fields it cannot take.
class StateMachineBehaviourFactory {
public:
    using Make = std::function<std::unique_ptr<StateMachineBehaviour>(const DataNode& fields)>;

    // A type without fields of its own.
    template <class T> void Register(std::string typeName) {
        Register(std::move(typeName), [](const DataNode& fields) -> std::unique_ptr<StateMachineBehaviour> {
            RefuseFields(fields);
            return std::make_unique<T>();
        });
    }

    void Register(std::string typeName, Make make);
    // The maker of a type, or nullptr when none is registered.
    const Make* Find(std::string_view typeName) const;

private:
    static void RefuseFields(const DataNode& fields);

    struct Entry {
        std::string typeName;
        Make make;
    };
    std::vector<Entry> entries_;
};

} // namespace Engine
