#pragma once
// Components and behaviours, and the hooks the world calls on them.
//
// The hooks, in the order the world calls them (World.hpp has the whole frame):
//   Awake        once, when the object is first active in the hierarchy (for a
//                component added later: when it is added to an active object;
//                inside a construction scope: when the scope closes)
//   OnEnable     each time the component becomes active and enabled; right
//                after Awake when it is enabled then
//   Start        once, before its first FixedUpdate or Update: at the start
//                of the next frame after its first enabling (in the same
//                frame when another Start enabled it); not while it is
//                disabled (it waits for the next enabling)
//   FixedUpdate  every physics step        Update, LateUpdate  every frame
//                (only between Start and OnDisable)
//   OnTriggerEnter / OnTriggerExit         trigger contacts, after each physics step
//   OnApplicationPause                     pause and resume of the application
//   OnDisable    each time it stops being active and enabled (only after an OnEnable)
//   OnDestroy    once, when the component or its object is destroyed, after
//                OnDisable; only if Awake ran
//
// Execution order: the Starts due in the same frame run by the execution
// order of their component's type, lower first, ties in enabling order. The
// default slot is 0. A type that must start before (or after) others (gates
// raising the level before the level start reads it) declares its slot once:
//   static constexpr int kExecutionOrder = -100;
//   int ExecutionOrder() const override { return kExecutionOrder; }
// The type registry shows the slot (TypeInfo::ExecutionOrder). Only Start
// follows it; the other hooks keep the orders given in World.hpp.
// A component that is never active in the hierarchy gets none of them.
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

#include <concepts>
#include <cstdint>
#include <memory>
#include <utility>

namespace Engine {

class GameObject;
class Transform;
class World;

namespace detail {
void LinkOwner(RoutinePromise& promise, Component& owner);
void UnlinkOwner(RoutinePromise& promise);
} // namespace detail

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    // The owning object's name (components share their object's name).
    const std::string& ObjectName() const;

    // Whether this component takes part in the lifecycle now.
    bool IsActiveAndEnabled() const;
    bool IsEnabled() const { return enabled_; }
    // This type's slot in the order of Start (see the table above).
    virtual int ExecutionOrder() const { return 0; }

    // Hooks; see the table above.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // --- timed routines owned by this component (see Routine.hpp)
    // Runs the routine's first step at once and returns it. Starting a routine
    // that was stopped resumes it right after the wait it was stopped in. On
    // an inactive object nothing runs and the routine stays Created.
    Routine StartRoutine(Routine routine);
    void StopRoutine(Routine& routine);
    void StopAllRoutines();

    // The per-frame hooks, as bits: the world calls only those a type overrides.
    enum FrameHook : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllFrameHooks = 7 };
    static constexpr int kFrameHookCount = 3;

    // Lifecycle bookkeeping, kept by the world.
    struct LifecycleState {
        bool awake = false;
        bool enabledNotified = false;
        bool started = false;
        bool startQueued = false;
        bool destroyQueued = false;
        bool destroyed = false;
        // Set by NewComponent; a component made otherwise is called for all three.
        std::uint8_t frameHooks = kAllFrameHooks;
        // Places in the world's FixedUpdate, Update and LateUpdate lists (-1: not in it).
        std::int32_t hookIndex[kFrameHookCount] = {-1, -1, -1};
    };
    const LifecycleState& Lifecycle() const { return lifecycle_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;
    friend class Behaviour;
    template <class T, class... Args> friend std::unique_ptr<T> NewComponent(Args&&... args);
    friend void detail::LinkOwner(detail::RoutinePromise&, Component&);
    friend void detail::UnlinkOwner(detail::RoutinePromise&);
    GameObject* gameObject_ = nullptr;
    // Only a Behaviour's is ever switched off. Kept here rather than behind a
    // virtual call: the lifecycle asks it many times a frame.
    bool enabled_ = true;
    LifecycleState lifecycle_;
    detail::RoutinePromise* ownedRoutines_ = nullptr; // intrusive list of routines this component owns
};

namespace detail {
// A hook that T only inherits from Component names Component's own function.
// One that T (or a base between them) redeclares names another, or cannot be
// named at all when redeclared protected or private.
template <class T>
concept InheritsFixedUpdate = requires {
    { &T::FixedUpdate } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept InheritsUpdate = requires {
    { &T::Update } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept InheritsLateUpdate = requires {
    { &T::LateUpdate } -> std::same_as<void (Component::*)()>;
};
} // namespace detail

// A new component of type T that the world calls only for the frame hooks T overrides.
template <class T, class... Args> std::unique_ptr<T> NewComponent(Args&&... args) {
    static_assert(std::derived_from<T, Component>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    std::uint8_t hooks = 0;
    if constexpr (!detail::InheritsFixedUpdate<T>) hooks |= Component::kFixedUpdate;
    if constexpr (!detail::InheritsUpdate<T>) hooks |= Component::kUpdate;
    if constexpr (!detail::InheritsLateUpdate<T>) hooks |= Component::kLateUpdate;
    component->lifecycle_.frameHooks = hooks;
    return component;
}

// A component with its own enabled flag.
class Behaviour : public Component {
public:
    void SetEnabled(bool enabled);
};

} // namespace Engine
