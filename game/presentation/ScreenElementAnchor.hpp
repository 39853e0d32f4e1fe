#pragma once
// Keeps its object in the world where a user-interface element shows on the
// screen, `depth` in front of the main camera, so that what flies "to the
// cash counter" (the coins of a delivered chest) ends at the counter on a
// wide window and on a phone held upright alike. Placed every frame after
// all updates, when the camera has followed the hero.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace Engine {
class RectTransform;
template <class T> class TypeBuilder;
} // namespace Engine

class ScreenElementAnchor : public Engine::Behaviour {
public:
    // Fields: element, depth.
    static void Describe(Engine::TypeBuilder<ScreenElementAnchor>& type);
    void LateUpdate() override;

private:
    Engine::Ref<Engine::RectTransform> element; // an element of an overlay canvas
    float depth = 6;
};
