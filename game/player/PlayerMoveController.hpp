#pragma once
// Turns a drag anywhere on its screen area into a unit direction, measured from
// where the finger first touched; the keyboard axes stand in while the drag
// gives nothing on an axis.
#include "engine/core/Component.hpp"
#include "engine/math/MathUtil.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Player {

class PlayerMoveController : public Engine::Behaviour {
public:
    static void Describe(Engine::TypeBuilder<PlayerMoveController>& type);
    // Pointer events with the pointer's screen position in pixels.
    void OnPointerDown(Engine::Vec2 position);
    void OnDrag(Engine::Vec2 position);
    void OnPointerUp(Engine::Vec2 position);

    // The drag direction's x and y, or the input axis "Horizontal" / "Vertical" where that is exactly 0.
    float Horizontal() const;
    float Vertical() const;
    // Moves the smoothed direction towards the drag direction by at most `smoothing` and returns it.
    Engine::Vec2 GetDirection();

private:
    Engine::Vec2 origin{0};
    Engine::Vec2 direction{0};
    Engine::Vec2 smoothDirection{0};
    float smoothing = 0;
};

} // namespace Player
