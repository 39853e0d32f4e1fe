#pragma once
// The world's enabled cameras, in the order they were enabled.
#include "engine/core/ComponentList.hpp"
#include "engine/core/WorldSystem.hpp"

#include <vector>

namespace Engine {

class Camera;

class CameraSystem : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    void Add(Camera& camera) { cameras_.Add(camera); }
    void Remove(Camera& camera) { cameras_.Remove(camera); }
    const std::vector<Camera*>& Cameras() const { return cameras_.Items(); }

private:
    ComponentList<Camera> cameras_;
};

} // namespace Engine
