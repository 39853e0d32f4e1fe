#pragma once
// What a component implements to take pointer input from the user interface
// (see PointerRouter.hpp for who gets which event).
#include "engine/math/MathUtil.hpp"

namespace Engine {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0};      // screen pixels, origin bottom left
    Vec2 pressPosition{0}; // where this pointer went down
    Vec2 delta{0};         // movement since the last event of this pointer
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A down and an up over the same element.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

} // namespace Engine
