#pragma once
// A service the world drives at fixed points of every frame (physics,
// navigation, input, animation, drawing). Systems are called in the order in
// which they were added, each only for the hooks it overrides.
#include <concepts>

namespace Engine {

class World;

class WorldSystem {
public:
    explicit WorldSystem(World& world) : world_(world) {}
    virtual ~WorldSystem() = default;
    WorldSystem(const WorldSystem&) = delete;
    WorldSystem& operator=(const WorldSystem&) = delete;

    World& GetWorld() const { return world_; }

    virtual void OnPhysicsStep() {} // after the fixed updates and the physics-step routines
    virtual void OnInput() {}       // before the updates: pointer and key input
    virtual void OnAnimate() {}     // after the frame routines, before the late updates
    virtual void OnDraw() {}        // after the late updates
    virtual void OnFrameEnd() {}    // after the end-of-frame routines, destruction and scene unloads

private:
    World& world_;
};

namespace detail {
// A hook that T only inherits names WorldSystem's own (empty) function; one
// that T overrides names another, or cannot be named when it is not public.
template <class T>
concept InheritsOnPhysicsStep = requires {
    { &T::OnPhysicsStep } -> std::same_as<void (WorldSystem::*)()>;
};
template <class T>
concept InheritsOnInput = requires {
    { &T::OnInput } -> std::same_as<void (WorldSystem::*)()>;
};
template <class T>
concept InheritsOnAnimate = requires {
    { &T::OnAnimate } -> std::same_as<void (WorldSystem::*)()>;
};
template <class T>
concept InheritsOnDraw = requires {
    { &T::OnDraw } -> std::same_as<void (WorldSystem::*)()>;
};
template <class T>
concept InheritsOnFrameEnd = requires {
    { &T::OnFrameEnd } -> std::same_as<void (WorldSystem::*)()>;
};
} // namespace detail

} // namespace Engine
