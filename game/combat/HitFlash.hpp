#pragma once
// A flash on every hit: the meshes of the object's body turn bright and fade
// back to their own colours within `duration` seconds. It follows the
// EnemyHealth or BossHealth on its own object (hits of the hero and of
// mercenaries alike); Flash() can also be bound in scene data. The renderers
// under the child named `body` are gathered once, so a hit allocates nothing.
// The flash goes through the renderers' tint and never touches their own
// colours: overlapping hits restart it, and a disabling mid-flash (an enemy
// going back to its pool) ends it with every colour as it was.
#include "engine/core/Component.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/math/Color.hpp"
#include "engine/scene/Event.hpp"

#include <string>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

class HitFlash : public Engine::Behaviour {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Starts the flash again from full brightness; ignored while disabled.
    void Flash();
    bool Flashing() const { return remaining > 0; }
    // The renderers that flash, gathered at waking (again at the first Start, or the first flash, if none were).
    const std::vector<Engine::Ref<Engine::MeshRenderer>>& Renderers() const { return renderers; }

    static void Describe(Engine::TypeBuilder<HitFlash>& type);

private:
    void Gather();
    void Tint(float amount);
    template <class Health> bool Follow(Health* health);

    std::string body = "Body";       // the child whose meshes flash, with everything under it
    Engine::Color color{1, 1, 1, 1}; // the flash's colour
    float duration = 0.1f;           // seconds from a hit to the own colours again

    std::vector<Engine::Ref<Engine::MeshRenderer>> renderers;
    bool gathered = false;
    float remaining = 0;
    Engine::Event<>* followed = nullptr; // the health's hit hook, while its component lives
    Engine::Ref<Engine::Component> followedHealth;
    Engine::ListenerId listener;
};
