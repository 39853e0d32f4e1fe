#pragma once
// Keeps the hero in sight of the follow camera: scenery that stands between
// the camera and the hero (a tree's crown, a roof, the world's edge wall) is
// hidden while it does and shown again once it no longer does. It sits on
// the camera. Each child of the objects in `groups` is one piece of scenery,
// hidden and shown whole (a tree with its crown); scenery stands still, so
// its bounds are taken once, at the first frame.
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
    // Fields: target, height, margin, groups.
    static void Describe(Engine::TypeBuilder<SightLineClearer>& type);
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    // How many pieces of scenery are hidden now.
    int HiddenCount() const;

private:
    struct Piece {
        Engine::Aabb bounds;
        std::vector<Engine::Ref<Engine::MeshRenderer>> renderers; // scenery may go before the camera does
        bool hidden = false;
    };
    void Show(Piece& piece, bool shown);

    Engine::Ref<Engine::GameObject> target; // the hero
    float height = 1;                       // the point of the hero kept in sight, above its feet
    float margin = 0.3f;                    // how near the sight line scenery may come
    std::vector<Engine::Ref<Engine::GameObject>> groups;

    std::vector<Piece> pieces_;
};

} // namespace Player
