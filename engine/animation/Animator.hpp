#pragma once
// Plays one animator controller on its object: parameters, the current state
// and its normalized time, transitions, animation events, state behaviours
// and the keyframed pose of the clips. The animation system advances every
// enabled animator by the frame's game time at the animation point of the
// frame (World.hpp, step 6), in this order per animator:
//   1. the default state is entered, at the first frame after enabling;
//   2. the first transition that holds now fires (rules in
//      AnimatorController.hpp); one such transition per frame;
//   3. playback advances by frame time x animator speed x state speed; the
//      events passed fire in time order (each calls the operation of its
//      name on every active, enabled component of this object whose type
//      the registry knows), each once per pass of its time (a
//      long frame over several plays of a looping clip fires them once per
//      play); an exit time reached on the way fires its transition there and
//      the rest of the frame plays in the next state (up to
//      kMaxTransitionsPerFrame such hops);
//   4. OnStateUpdate of the current state's behaviours;
//   5. the pose of the current clip is written to the animated objects;
//   6. OnStateIK of the current state's behaviours.
// Enabling the animator again starts over from the default state with the
// default parameters and the rest pose, unless SetKeepStateOnDisable(true).
#include "engine/animation/AnimatorController.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/scene/ValueType.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
template <class T> class TypeBuilder;

// The constant argument of the bindable SetBool and SetFloat operations.
struct AnimatorBoolValue {
    std::string name;
    bool value = false;
    static void Describe(TypeBuilder<AnimatorBoolValue>& type);
};
struct AnimatorFloatValue {
    std::string name;
    float value = 0;
    static void Describe(TypeBuilder<AnimatorFloatValue>& type);
};

class Animator : public Behaviour {
public:
    // Fields: controller, speed, keepStateOnDisable. Bindable: SetTrigger and
    // ResetTrigger (a parameter name), SetBool (AnimatorBool), SetFloat (AnimatorFloat).
    static void Describe(TypeBuilder<Animator>& type);

    static constexpr int kMaxTransitionsPerFrame = 8;
    static constexpr int kMaxEventPassesPerFrame = 1000;

    Animator() { values_.reserve(kParameterRoom); }
    explicit Animator(AnimatorController* controller);
    ~Animator() override;

    // --- controller (an asset; the animator refers to it without owning it)
    void SetController(AnimatorController* controller);
    const AnimatorController* Controller() const { return controller_.Get(); }

    // --- parameters. A name the controller lacks, or one of another type, is
    // reported once per animator and ignored (reads give 0 / false). They
    // answer before the first enabling too, and start over at it.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Sets a trigger; it stays set until a transition consumes it or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // --- playback
    float GetSpeed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; } // no reverse play
    // The current state; a default info (empty name) before the first frame of play.
    AnimatorStateInfo GetCurrentStateInfo() const;
    bool KeepStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // The first state behaviour of type T of any state, or nullptr.
    template <class T> T* GetBehaviour() const {
        if (!instance_) return nullptr;
        for (auto& state : instance_->behaviours)
            for (auto& behaviour : state)
                if (auto* typed = dynamic_cast<T*>(behaviour.get())) return typed;
        return nullptr;
    }

    // Advances playback by `seconds` of game time (the animation system calls it).
    void Advance(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParameterValue {
        float number = 0;
        bool flag = false;
    };
    struct Binding {
        Ref<GameObject> target;
        ClipProperty property = ClipProperty::Position;
        Vec3 restVector{0};
        Quat restRotation{kIdentityRotation};
    };
    // What one controller needs per animator; replaced as a whole by SetController.
    struct Instance {
        Ref<const AnimatorController> controller;
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours; // per state
        std::vector<Binding> bindings;
        std::vector<std::vector<int>> trackBindings; // per clip, per track: index into bindings or -1
        bool bound = false;
        // Event arguments read as the parameter types of the operations they reached.
        struct Argument {
            const AnimationEvent* event;
            const ValueType* type;
            std::unique_ptr<BoxedValue> value; // nullptr: the argument does not fit the type
        };
        std::vector<Argument> arguments;
    };
    using Hook = void (StateMachineBehaviour::*)(Animator&, const AnimatorStateInfo&, int);

    void Rebuild();
    // What scene data binds.
    void SetTriggerOperation(const std::string& name) { SetTrigger(name); }
    void ResetTriggerOperation(const std::string& name) { ResetTrigger(name); }
    void SetBoolOperation(const AnimatorBoolValue& parameter) { SetBool(parameter.name, parameter.value); }
    void SetFloatOperation(const AnimatorFloatValue& parameter) { SetFloat(parameter.name, parameter.value); }
    int ParameterIndex(std::string_view name, AnimatorParameterType type) const;
    void Report(std::string_view name, const std::string& message) const;
    // The controller's defaults (const: a parameter read before the first enabling makes them).
    void ResetValues() const;
    void ResetPlayback();
    void Bind();
    void RestoreRest(int leaving, int entering);
    const std::vector<int>* TrackBindingsOf(int state) const;

    const AnimatorTransition* FindTransitionNow() const;
    const AnimatorTransition* FindExitReached(float from, float to, float& at) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    bool Interrupted(const std::shared_ptr<Instance>& kept) const;
    void Enter(int state);
    void Take(const AnimatorTransition& transition);
    void FireEvents(float from, float to);
    void DispatchEvent(const AnimationEvent& event, const AnimationClip& clip);
    BoxedValue* ArgumentFor(const AnimationEvent& event, const ValueType& type, const AnimationClip& clip);
    void CallHooks(Hook hook);
    void ApplyPose();
    AnimatorStateInfo InfoOf(int state, float time) const;

    Ref<AnimatorController> controller_;
    std::shared_ptr<Instance> instance_; // shared, so that a hook replacing it cannot free it under the caller
    // Room for a controller's parameters, kept from construction: an animator
    // first enabled late in a game (a chest's) then allocates nothing.
    static constexpr std::size_t kParameterRoom = 16;
    mutable std::vector<ParameterValue> values_;
    int state_ = -1;
    float time_ = 0;            // normalized time of the current state
    bool startPending_ = false; // events at time 0 of the entered state are still due
    float speed_ = 1;
    bool keepStateOnDisable_ = false;
    mutable std::vector<std::string> reported_;
};

} // namespace Engine
