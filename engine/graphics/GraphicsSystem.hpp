#pragma once
// What a world has to draw: its enabled mesh renderers and lights, in the
// order they were enabled. Components join and leave it themselves from
// their OnEnable and OnDisable; the drawing reads it after the frame.
#include "engine/core/ComponentList.hpp"
#include "engine/core/WorldSystem.hpp"

namespace Engine {

class DirectionalLight;
class MeshRenderer;

class GraphicsSystem : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    void Add(MeshRenderer& renderer) { renderers_.Add(renderer); }
    void Remove(MeshRenderer& renderer) { renderers_.Remove(renderer); }
    void Add(DirectionalLight& light) { lights_.Add(light); }
    void Remove(DirectionalLight& light) { lights_.Remove(light); }

    const std::vector<MeshRenderer*>& Renderers() const { return renderers_.Items(); }
    // The light that is drawn: the first one enabled, or nullptr.
    const DirectionalLight* MainLight() const { return lights_.Items().empty() ? nullptr : lights_.Items().front(); }

private:
    ComponentList<MeshRenderer> renderers_;
    ComponentList<DirectionalLight> lights_;
};

} // namespace Engine
