/*
 * Plays the states of an animator controller on one object and the objects below it. Rebuild makes
 * an Instance with this animator's own behaviours, track bindings and event arguments, and Bind
 * resolves the tracks and keeps their rest pose. Each Advance then takes a ready transition, moves
 * the normalized time on, fires clip events, runs the state hooks and writes the pose. Hooks and
 * events run outside code that may swap the controller or disable the animator, so a method holds
 * the Instance it began with and stops once Interrupted says it no longer applies.
 */
#include "engine/animation/Animator.hpp"

#include "engine/animation/AnimationSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/scene/ValueContext.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
const char* TypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// The position within the current pass: 2.25 gives 0.25. A whole number gives 0, so a looping clip
// at exactly 1 is back at its start.
float Fraction(float t) { return t - std::floor(t); }

// Event arguments may name assets, never scene objects.
class EventArgumentContext : public ReadContext {
public:
    EventArgumentContext(const TypeRegistry& registry, World& world) : ReadContext(registry), world_(world) {}
    GameObject& ResolveObject(const DataNode& node) override {
        throw DataError(node.Line(), "an animation event cannot name a scene object");
    }
    Asset& ResolveAsset(const DataNode& node) override {
        AssetStore* store = world_.FindSystem<AssetStore>();
        // A world without an asset store ends in the same error as an unknown name. ArgumentFor
        // catches it and turns it into one warning.
        Asset* asset = store ? store->Find(node.AsText()) : nullptr;
        if (!asset) throw DataError(node.Line(), "no asset named \"" + node.AsText() + "\"");
        return *asset;
    }

private:
    World& world_;
};
} // namespace

void AnimatorBoolValue::Describe(TypeBuilder<AnimatorBoolValue>& type) {
    type.Field("name", &AnimatorBoolValue::name).Field("value", &AnimatorBoolValue::value);
}

void AnimatorFloatValue::Describe(TypeBuilder<AnimatorFloatValue>& type) {
    type.Field("name", &AnimatorFloatValue::name).Field("value", &AnimatorFloatValue::value);
}

void Animator::Describe(TypeBuilder<Animator>& type) {
    // DispatchEvent matches an event's function against operation names such as these, so renaming
    // one breaks the clips and data that use it.
    type.Field("controller", &Animator::controller_)
        .Field("speed", &Animator::speed_)
        .Field("keepStateOnDisable", &Animator::keepStateOnDisable_)
        .Operation("SetTrigger", &Animator::SetTriggerOperation)
        .Operation("ResetTrigger", &Animator::ResetTriggerOperation)
        .Operation("SetBool", &Animator::SetBoolOperation)
        .Operation("SetFloat", &Animator::SetFloatOperation);
}

// ResetValues clears and refills the values, so with this room taken up front it needs no heap
// until a controller has more than kParameterRoom parameters.
Animator::Animator(AnimatorController* controller) : controller_(controller) { values_.reserve(kParameterRoom); }

Animator::~Animator() = default;

// Setting the same controller again also rebuilds: playback starts over and the parameters return
// to their defaults.
void Animator::SetController(AnimatorController* controller) {
    controller_ = controller;
    Rebuild();
}

// Makes this animator's own state behaviours and bindings for the controller.
void Animator::Rebuild() {
    // Moved objects go back to rest while the old bindings still exist. Otherwise the next Bind
    // would remember a half-played pose as the rest pose.
    if (instance_ && instance_->bound) RestoreRest(-1, -1);
    instance_.reset();
    if (const AnimatorController* controller = controller_.Get()) {
        // Shared, because a hook may cause this rebuild: the caller further up still holds the old
        // instance, so the behaviour that is running is not destroyed under it.
        auto instance = std::make_shared<Instance>();
        instance->controller = controller;
        // One list per state in the controller's order, so that a state index also finds its
        // behaviours.
        instance->behaviours.resize(controller->states.size());
        for (std::size_t s = 0; s < controller->states.size(); ++s)
            for (const StateBehaviourRecipe& recipe : controller->states[s].behaviours)
                instance->behaviours[s].push_back(recipe.make(*recipe.fields));
        instance_ = std::move(instance);
    }
    ResetPlayback();
    if (IsActiveAndEnabled()) Bind();
}

// ---------------------------------------------------------------- parameters

void Animator::Report(std::string_view name, const std::string& message) const {
    // One warning per name, or a wrong parameter name used every frame would flood the log.
    // Parameter names, track paths and event names share this list.
    if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
    reported_.emplace_back(name);
    Log::Warning("Animator on \"" + GetGameObject().Path() + "\": " + message);
}

// The result indexes both the controller's parameters and values_. With no controller, an unknown
// name or another type it is -1 after a warning; setters then do nothing and getters return 0 or
// false.
int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type) const {
    const AnimatorController* controller = Controller();
    if (!controller) {
        Report(name, "no controller, so no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    int index = controller->FindParameter(name);
    if (index < 0) {
        Report(name, "controller \"" + controller->GetName() + "\" has no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    AnimatorParameterType actual = controller->parameters[static_cast<std::size_t>(index)].type;
    if (actual != type) {
        Report(name, "parameter \"" + std::string(name) + "\" is a " + TypeName(actual) + ", not a " + TypeName(type));
        return -1;
    }
    // Before the first enabling no values were made: a script may drive the
    // animator of an object that is not shown yet.
    if (values_.size() != controller->parameters.size()) ResetValues();
    return index;
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = ParameterIndex(name, AnimatorParameterType::Float);
    if (i >= 0) values_[static_cast<std::size_t>(i)].number = value;
}

float Animator::GetFloat(std::string_view name) const {
    int i = ParameterIndex(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].number : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = ParameterIndex(name, AnimatorParameterType::Bool);
    if (i >= 0) values_[static_cast<std::size_t>(i)].flag = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = ParameterIndex(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)].flag;
}

// The flag stays set until a transition with a condition on it is taken, ResetTrigger clears it or
// the values are reset. Bools use the same field, but the type check in ParameterIndex keeps
// SetBool away from triggers.
void Animator::SetTrigger(std::string_view name) {
    int i = ParameterIndex(name, AnimatorParameterType::Trigger);
    if (i >= 0) values_[static_cast<std::size_t>(i)].flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = ParameterIndex(name, AnimatorParameterType::Trigger);
    if (i >= 0) values_[static_cast<std::size_t>(i)].flag = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int i = ParameterIndex(name, AnimatorParameterType::Trigger);
    return i >= 0 && values_[static_cast<std::size_t>(i)].flag;
}

// ---------------------------------------------------------------- lifecycle

void Animator::Awake() { SetSpeed(speed_); } // data may hold any speed

void Animator::OnEnable() {
    // Covers the first enabling, when there is no instance yet, and a controller that changed or
    // went away in the meantime.
    if (!instance_ || instance_->controller.Get() != controller_.Get()) Rebuild();
    // Unless the state is kept, each enabling starts afresh: objects return to rest, parameters to
    // their defaults, and the next Advance enters the default state.
    if (!keepStateOnDisable_) {
        if (instance_ && instance_->bound) RestoreRest(-1, -1);
        ResetPlayback();
    }
    Bind();
    GetWorld().System<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
    if (AnimationSystem* system = GetWorld().FindSystem<AnimationSystem>()) system->Remove(*this);
}

// Const because the getters reach it through ParameterIndex. It makes one value per parameter in
// the controller's order, which the indices rely on.
void Animator::ResetValues() const {
    values_.clear();
    if (const AnimatorController* controller = Controller())
        for (const AnimatorParameter& parameter : controller->parameters)
            values_.push_back({parameter.defaultFloat, parameter.defaultBool});
}

void Animator::ResetPlayback() {
    ResetValues();
    // -1 means that no state has been entered. The next Advance sees it and enters the default
    // state.
    state_ = -1;
    time_ = 0;
    startPending_ = false;
}

// Finds the animated objects once, and remembers their rest pose.
void Animator::Bind() {
    // Binding happens once per instance. A second pass could run in the middle of a clip and
    // overwrite the rest pose with an animated one.
    if (!instance_ || instance_->bound) return;
    Instance& instance = *instance_;
    instance.bound = true;
    const AnimatorController& controller = *instance.controller;
    instance.trackBindings.resize(controller.clips.size());
    for (std::size_t c = 0; c < controller.clips.size(); ++c) {
        const AnimationClip& clip = controller.clips[c];
        for (const ClipTrack& track : clip.tracks) {
            Transform* target = GetTransform().Find(track.path);
            if (!target) {
                Report(track.path,
                       "clip \"" + clip.name + "\" animates \"" + track.path + "\", which is not below this object");
                // The placeholder keeps this list parallel to the clip's tracks; ApplyPose walks
                // both with one index and skips negative entries.
                instance.trackBindings[c].push_back(-1);
                continue;
            }
            GameObject* object = &target->GetGameObject();
            // Tracks that move the same property of the same object share one binding, across
            // clips too. The rest pose is thus stored once, and RestoreRest can tell that two
            // clips move the same thing.
            auto same = std::find_if(instance.bindings.begin(), instance.bindings.end(), [&](const Binding& b) {
                return b.target.Get() == object && b.property == track.property;
            });
            if (same == instance.bindings.end()) {
                Binding binding;
                binding.target = object;
                binding.property = track.property;
                binding.restVector =
                    track.property == ClipProperty::Scale ? target->LocalScale() : target->LocalPosition();
                binding.restRotation = target->LocalRotation();
                instance.bindings.push_back(binding);
                // push_back may have moved the storage, so the iterator is taken anew before the
                // index is computed from it.
                same = instance.bindings.end() - 1;
            }
            instance.trackBindings[c].push_back(static_cast<int>(same - instance.bindings.begin()));
        }
    }
}

// Puts back to rest what the clip of `leaving` moved (everything, for -1),
// except what the clip of `entering` moves next.
void Animator::RestoreRest(int leaving, int entering) {
    const std::vector<int>* moved = TrackBindingsOf(leaving);
    const std::vector<int>* next = TrackBindingsOf(entering);
    // A state without a clip moved nothing, so there is nothing to put back. For -1 the list is
    // null as well, but there every binding is considered.
    if (leaving >= 0 && !moved) return;
    for (std::size_t b = 0; b < instance_->bindings.size(); ++b) {
        auto lists = [&](const std::vector<int>* list) {
            return list && std::find(list->begin(), list->end(), static_cast<int>(b)) != list->end();
        };
        // If the leaving clip moves bindings 0 and 1 and the entering clip 1 and 2, only 0 is
        // reset. Binding 1 gets its next pose from the entering clip without a jump to rest in
        // between.
        if ((leaving >= 0 && !lists(moved)) || lists(next)) continue;
        const Binding& binding = instance_->bindings[b];
        GameObject* object = binding.target.Get();
        if (!object) continue;
        Transform& transform = object->GetTransform();
        switch (binding.property) {
        case ClipProperty::Position: transform.SetLocalPosition(binding.restVector); break;
        case ClipProperty::Rotation: transform.SetLocalRotation(binding.restRotation); break;
        case ClipProperty::Scale: transform.SetLocalScale(binding.restVector); break;
        }
    }
}

const std::vector<int>* Animator::TrackBindingsOf(int state) const {
    // A negative state returns before the controller is touched, so RestoreRest(-1, -1) still
    // works in a rebuild after the controller is gone.
    if (!instance_ || !instance_->bound || state < 0) return nullptr;
    int clip = instance_->controller->states[static_cast<std::size_t>(state)].clip;
    return clip >= 0 ? &instance_->trackBindings[static_cast<std::size_t>(clip)] : nullptr;
}

// ---------------------------------------------------------------- playback

AnimatorStateInfo Animator::InfoOf(int state, float time) const {
    AnimatorStateInfo info;
    if (!instance_ || state < 0) return info;
    const AnimatorController& controller = *instance_->controller;
    const AnimatorState& s = controller.states[static_cast<std::size_t>(state)];
    info.name = s.name;
    info.nameHash = s.hash;
    // Whole passes are counted too: in a looping state, 2.5 is the middle of the third pass.
    info.normalizedTime = time;
    info.length = controller.LengthOf(s);
    info.speed = s.speed;
    info.loop = controller.LoopsOf(s);
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    return instance_ && instance_->controller ? InfoOf(state_, time_) : AnimatorStateInfo{};
}

// All conditions must hold, so a transition without any holds at once and depends on its exit time
// alone. The parameter indices need values_ to match the controller's parameters.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& condition : transition.conditions) {
        const ParameterValue& value = values_[static_cast<std::size_t>(condition.parameter)];
        switch (condition.mode) {
        case AnimatorConditionMode::If:
            if (!value.flag) return false;
            break;
        case AnimatorConditionMode::IfNot:
            if (value.flag) return false;
            break;
        case AnimatorConditionMode::Greater:
            // Written as a negated comparison so that a NaN value fails the condition; the same
            // goes for Less.
            if (!(value.number > condition.threshold)) return false;
            break;
        case AnimatorConditionMode::Less:
            if (!(value.number < condition.threshold)) return false;
            break;
        }
    }
    return true;
}

// Transitions from any state come before the state's own, and within each list the first that fits
// wins, so their order in the controller is their priority.
const AnimatorTransition* Animator::FindTransitionNow() const {
    const AnimatorController& controller = *instance_->controller;
    const AnimatorState& state = controller.states[static_cast<std::size_t>(state_)];
    bool loop = controller.LoopsOf(state);
    auto windowOpen = [&](const AnimatorTransition& t) {
        if (!t.hasExitTime) return true;
        if (time_ < t.exitTime) return false;
        // In a looping state an exit time below 1 opens the window anew in each pass: with 0.75 it
        // is open at 2.8, closed at 3.1 and open again from 3.75. Otherwise it stays open once it
        // has been reached.
        return !(loop && t.exitTime < 1) || Fraction(time_) >= t.exitTime;
    };
    for (const AnimatorTransition& t : controller.anyStateTransitions) {
        // Without this check a condition that stays true would restart the destination state every
        // frame.
        if (t.destination == state_ && !t.canTransitionToSelf) continue;
        if (windowOpen(t) && ConditionsHold(t)) return &t;
    }
    for (const AnimatorTransition& t : state.transitions)
        if (windowOpen(t) && ConditionsHold(t)) return &t;
    return nullptr;
}

// The first exit time in (from, to] at which a transition whose conditions hold now may fire.
const AnimatorTransition* Animator::FindExitReached(float from, float to, float& at) const {
    const AnimatorController& controller = *instance_->controller;
    const AnimatorState& state = controller.states[static_cast<std::size_t>(state_)];
    bool loop = controller.LoopsOf(state);
    const AnimatorTransition* found = nullptr;
    auto consider = [&](const AnimatorTransition& t) {
        if (!t.hasExitTime || !ConditionsHold(t)) return;
        float point = t.exitTime;
        // Moves the exit time to its first occurrence after `from`. With an exit time of 0.75,
        // from 2.3 gives floor(1.55) + 1 = 2 and so 2.75, while 2.8 gives 3.75. The max keeps it
        // from falling into a pass before the first.
        if (loop && t.exitTime < 1) point += std::max(0.0f, std::floor(from - t.exitTime) + 1);
        if (point <= from || point > to) return;
        // The strict comparison keeps the earlier candidate on a tie, so transitions from any
        // state win here as well. `at` is written only when something is found.
        if (!found || point < at) {
            found = &t;
            at = point;
        }
    };
    for (const AnimatorTransition& t : controller.anyStateTransitions)
        if (t.destination != state_ || t.canTransitionToSelf) consider(t);
    for (const AnimatorTransition& t : state.transitions) consider(t);
    return found;
}

// Comparing pointers is enough, because the caller's `kept` holds the old instance alive and its
// address cannot be reused for a new one.
bool Animator::Interrupted(const std::shared_ptr<Instance>& kept) const {
    return instance_ != kept || !IsActiveAndEnabled();
}

void Animator::CallHooks(Hook hook) {
    // Holds the behaviours alive through the loop even if a hook replaces the controller. A state
    // must have been entered, since state_ is used as an index below.
    std::shared_ptr<Instance> kept = instance_;
    AnimatorStateInfo info = InfoOf(state_, time_);
    auto& behaviours = kept->behaviours[static_cast<std::size_t>(state_)];
    for (auto& behaviour : behaviours) {
        ((*behaviour).*hook)(*this, info, 0);
        if (Interrupted(kept)) return;
    }
}

void Animator::Enter(int state) {
    state_ = state;
    time_ = 0;
    // FireEvents leaves out the start of its range, so this flag lets events at time 0 fire once
    // after the state is entered.
    startPending_ = true;
    CallHooks(&StateMachineBehaviour::OnStateEnter);
}

void Animator::Take(const AnimatorTransition& transition) {
    // Triggers are used up before the exit hook runs, so one that the hook sets again is kept for
    // the next transition.
    for (const AnimatorCondition& condition : transition.conditions)
        if (instance_->controller->parameters[static_cast<std::size_t>(condition.parameter)].type ==
            AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(condition.parameter)].flag = false;
    std::shared_ptr<Instance> kept = instance_;
    CallHooks(&StateMachineBehaviour::OnStateExit);
    if (Interrupted(kept)) return;
    // This needs state_ to be the state being left, so it comes after the exit hook and before
    // Enter changes it.
    RestoreRest(state_, transition.destination);
    Enter(transition.destination);
}

void Animator::Advance(float seconds) {
    if (!instance_ || !IsActiveAndEnabled()) return;
    // Nothing plays in this frame after a rebuild. With a new controller the next Advance enters
    // its default state; with none there is no instance, and later calls return at the check
    // above.
    if (!controller_ || instance_->controller.Get() != controller_.Get()) return Rebuild(); // gone or replaced
    std::shared_ptr<Instance> kept = instance_;
    const AnimatorController& controller = *kept->controller;
    Bind();
    if (state_ < 0) {
        Enter(controller.defaultState);
        if (Interrupted(kept)) return;
    }
    // Transitions whose conditions hold are taken once per frame, before playback moves on.
    if (const AnimatorTransition* transition = FindTransitionNow()) {
        Take(*transition);
        if (Interrupted(kept)) return;
    }
    // A paused animator or a negative product gives no budget. The loop is then skipped, but the
    // hooks still run and the pose is still written.
    float budget = std::max(0.0f, seconds * speed_);
    // Each round plays up to the next exit and passes the rest of the time on. With 0.5 s left,
    // speed 1 and a length of 2 s, the rate is 0.5: from 0.9 the end would be 1.15, an exit at 1
    // uses 0.2 s, and 0.3 s remain for the next state.
    for (int hops = 0; budget > 0; ++hops) {
        const AnimatorState& state = controller.states[static_cast<std::size_t>(state_)];
        float rate = state.speed / controller.LengthOf(state); // normalized time per second
        // A state that stands still uses no time, and the division by the rate below would fail.
        if (rate <= 0) break;
        float end = time_ + budget * rate;
        float exitAt = end;
        // Past the limit no exit is looked for, so this round plays the remaining time in the
        // current state and ends the loop.
        const AnimatorTransition* exit = hops < kMaxTransitionsPerFrame ? FindExitReached(time_, end, exitAt) : nullptr;
        float from = time_;
        // Events up to the exit fire while the old state is still current, and time_ moves on only
        // after them.
        FireEvents(from, exitAt);
        if (Interrupted(kept)) return;
        time_ = exitAt;
        if (!exit) break;
        budget = std::max(0.0f, budget - (exitAt - from) / rate);
        // If they no longer hold, the loop goes on in the same state from the exit time. The
        // search leaves out its starting point, so it does not find the same occurrence again.
        if (ConditionsHold(*exit)) { // an event may have changed them
            Take(*exit);
            if (Interrupted(kept)) return;
        }
    }
    CallHooks(&StateMachineBehaviour::OnStateUpdate);
    if (Interrupted(kept)) return;
    // The pose comes after the update hooks and before OnStateIK, so that the latter can adjust
    // the objects as the clip has placed them.
    ApplyPose();
    CallHooks(&StateMachineBehaviour::OnStateIK);
}

void Animator::FireEvents(float from, float to) {
    // The range is (from, to], so an event on the border of two frames fires once. The start
    // counts only in the first call after Enter.
    bool includeStart = startPending_;
    startPending_ = false;
    const AnimationClip* clip =
        instance_->controller->ClipOf(instance_->controller->states[static_cast<std::size_t>(state_)]);
    if (!clip || clip->events.empty()) return;
    std::shared_ptr<Instance> kept = instance_;
    // A looping clip is walked pass by pass. From 0.8 to 2.1 the passes are 0, 1 and 2; an event
    // halfway through the clip has the points 0.5, 1.5 and 2.5, and only 1.5 is due.
    int firstPass = clip->loop ? static_cast<int>(std::floor(from)) : 0;
    int lastPass = clip->loop ? static_cast<int>(std::floor(to)) : 0;
    // A long frame over a very short clip could cover a great many passes. Events in passes beyond
    // the limit are dropped, while playback itself still moves the whole way.
    lastPass = std::min(lastPass, firstPass + kMaxEventPassesPerFrame - 1);
    for (int pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEvent& event : clip->events) {
            float point = static_cast<float>(pass) + event.time / clip->length;
            bool due = (point > from || (includeStart && point == from)) && point <= to;
            if (!due) continue;
            DispatchEvent(event, *clip);
            if (Interrupted(kept)) return;
        }
    }
}

void Animator::DispatchEvent(const AnimationEvent& event, const AnimationClip& clip) {
    // Without a registry the loop does not run, and the event ends in the warning about a missing
    // receiver.
    const TypeRegistry* registry = GetWorld().System<AnimationSystem>().Registry();
    bool taken = false;
    GameObject& object = GetGameObject();
    // By index: an operation may add components while it runs.
    for (std::size_t i = 0; registry && i < object.Components().size(); ++i) {
        Component& component = *object.Components()[i];
        if (!component.IsActiveAndEnabled()) continue;
        const TypeInfo* type = registry->TypeOf(component);
        const OperationInfo* operation = type ? type->FindOperation(event.function) : nullptr;
        if (!operation) continue;
        // Set before the argument is checked, so an argument that does not fit gives its own
        // warning and not also the one about a missing receiver.
        taken = true;
        if (operation->parameters.empty()) {
            operation->call(component, nullptr);
        } else if (operation->parameters.size() == 1) {
            BoxedValue* argument = ArgumentFor(event, *operation->parameters[0], clip);
            if (!argument) continue;
            // The call takes an array of pointers to arguments; the address of this single pointer
            // serves as an array of one.
            void* value = argument->Get();
            operation->call(component, &value);
        } else {
            Report(event.function, "animation event \"" + event.function + "\" of clip \"" + clip.name + "\" reaches " +
                                       type->Name() + "." + event.function + ", which takes more than one argument");
            continue;
        }
        if (!IsActiveAndEnabled()) return;
    }
    if (!taken)
        Report(event.function, "animation event \"" + event.function + "\" of clip \"" + clip.name +
                                   "\" has no receiver on this object");
}

// The event's argument as a value of `type`, read once and kept; nullptr (reported once) when it does not fit.
BoxedValue* Animator::ArgumentFor(const AnimationEvent& event, const ValueType& type, const AnimationClip& clip) {
    // A kept nullptr is returned as well, so an argument that failed is not read again. The key is
    // the address of the event, so the controller's events must stay in place while this instance
    // lives. The type belongs to it because one event can reach operations with different
    // parameter types.
    for (auto& argument : instance_->arguments)
        if (argument.event == &event && argument.type == &type) return argument.value.get();
    auto value = std::make_unique<BoxedValue>(type);
    if (!event.argument.IsNull()) {
        // The registry is used without a check because DispatchEvent gets here only when there is
        // one.
        EventArgumentContext context(*GetWorld().System<AnimationSystem>().Registry(), GetWorld());
        try {
            type.read(event.argument, value->Get(), context);
        } catch (const DataError& error) {
            // The suffix keeps this warning apart from others about the same event, which Report
            // would otherwise hold back.
            Report(event.function + "#argument", "the argument of animation event \"" + event.function +
                                                     "\" of clip \"" + clip.name +
                                                     "\" does not fit: " + error.Detail());
            value.reset();
        }
    }
    instance_->arguments.push_back({&event, &type, std::move(value)});
    return instance_->arguments.back().value.get();
}

void Animator::ApplyPose() {
    const AnimatorController& controller = *instance_->controller;
    const AnimatorState& state = controller.states[static_cast<std::size_t>(state_)];
    const AnimationClip* clip = controller.ClipOf(state);
    if (!clip || clip->tracks.empty()) return;
    // Turns normalized time into seconds of the clip. At 1.3 a 2 s clip is sampled at 0.6 s if it
    // loops, and otherwise holds its last pose at 2 s.
    float local = (clip->loop ? Fraction(time_) : std::min(time_, 1.0f)) * clip->length;
    const std::vector<int>& bindings = instance_->trackBindings[static_cast<std::size_t>(state.clip)];
    for (std::size_t t = 0; t < clip->tracks.size(); ++t) {
        if (bindings[t] < 0) continue;
        GameObject* object = instance_->bindings[static_cast<std::size_t>(bindings[t])].target.Get();
        // An object destroyed since binding is passed over, and the other tracks still play.
        if (!object) continue;
        const ClipTrack& track = clip->tracks[t];
        Transform& transform = object->GetTransform();
        switch (track.property) {
        case ClipProperty::Position: transform.SetLocalPosition(track.SampleVector(local)); break;
        case ClipProperty::Rotation: transform.SetLocalRotation(track.SampleRotation(local)); break;
        case ClipProperty::Scale: transform.SetLocalScale(track.SampleVector(local)); break;
        }
    }
}

} // namespace Engine
