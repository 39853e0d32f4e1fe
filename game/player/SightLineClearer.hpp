#pragma once
// Keeps the hero in sight of the follow camera: scenery that stands between
// the camera and the hero (a tree's crown, a tent, the world's edge wall)
// fades to `fadedOpacity` while it does and comes back once it no longer
// does, at `fadeSpeed` (opacity per second); it is never switched off. It
// sits on the camera. Each child of the objects in `groups` is one piece of
// scenery, faded whole (a tree with its crown); scenery stands still, so its
// bounds are taken once, at the first frame. A piece that holds a trigger
// volume is something the player walks into (a shop and its pad, a build
// pad): it is never faded, so the player always sees where to go.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Shapes.hpp"

#include <vector>

namespace Engine {
class MeshRenderer;
template <class T> class TypeBuilder;
} // namespace Engine

namespace Player {

class SightLineClearer : public Engine::Behaviour {
public:
    // Fields: target, height, margin, groups, fadedOpacity, fadeSpeed.
    static void Describe(Engine::TypeBuilder<SightLineClearer>& type);
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    // How many pieces of scenery are faded (or fading) now.
    int FadedCount() const;

private:
    struct Piece {
        Engine::Aabb bounds;
        std::vector<Engine::Ref<Engine::MeshRenderer>> renderers; // scenery may go before the camera does
        bool faded = false;                                       // stands in the way
        float opacity = 1;                                        // drawn now
    };
    void Apply(Piece& piece, float opacity);

    Engine::Ref<Engine::GameObject> target; // the hero
    float height = 1;                       // the point of the hero kept in sight, above its feet
    float margin = 0.3f;                    // how near the sight line scenery may come
    std::vector<Engine::Ref<Engine::GameObject>> groups;
    float fadedOpacity = 0.3f; // in the way: the hero shows through
    float fadeSpeed = 4;       // opacity per second, fading out and back

    std::vector<Piece> pieces_;
};

} // namespace Player
