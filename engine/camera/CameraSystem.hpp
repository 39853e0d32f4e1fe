#pragma once
// The world's enabled cameras, in the order they were enabled, and which of
// them is the main one.
#include "engine/core/ComponentList.hpp"
#include "engine/core/WorldSystem.hpp"

#include <cstdint>
#include <vector>

namespace Engine {

class Camera;

class CameraSystem : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    void Add(Camera& camera) {
        cameras_.Add(camera);
        mainKnown_ = false;
    }
    void Remove(Camera& camera) {
        cameras_.Remove(camera);
        mainKnown_ = false;
    }
    const std::vector<Camera*>& Cameras() const { return cameras_.Items(); }

    // The first active camera tagged as the main one, or null. Many things
    // ask every frame (each label facing the camera), so the answer is kept
    // until a camera joins or leaves or any tag changes.
    Camera* Main();

private:
    Camera* FindMain() const;

    ComponentList<Camera> cameras_;
    Camera* main_ = nullptr;
    bool mainKnown_ = false;
    std::uint64_t mainTagChanges_ = 0;
};

} // namespace Engine
