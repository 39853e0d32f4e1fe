#pragma once
// A service the world drives at fixed points of every frame (physics,
// navigation, input, animation, drawing). Systems are called in the order in
// which they were added.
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

} // namespace Engine
