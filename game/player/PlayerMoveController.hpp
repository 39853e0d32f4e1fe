#pragma once
// Turns a drag anywhere on its screen area into a unit direction, measured from
// where the finger first touched; the keyboard axes stand in while the drag
// gives nothing on an axis.
#include "engine/core/Component.hpp"
#include "engine/math/MathUtil.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Player {

class PlayerMoveController : public Engine::Behaviour,
                             public Engine::IPointerDownHandler,
                             public Engine::IDragHandler,
                             public Engine::IPointerUpHandler {
public:
    static void Describe(Engine::TypeBuilder<PlayerMoveController>& type);
    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnDrag(const Engine::PointerEventData& data) override;
    void OnPointerUp(const Engine::PointerEventData& data) override;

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
