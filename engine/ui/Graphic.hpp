#pragma once
// Base of the elements a canvas draws (images, text labels): a colour and
// whether the element catches pointers (raycastTarget). It covers the
// rectangle of its object's RectTransform.
#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"

namespace Engine {

class Canvas;
class RectTransform;
template <class T> class TypeBuilder;

class Graphic : public Behaviour {
public:
    // Fields: color, raycastTarget.
    static void Describe(TypeBuilder<Graphic>& type);

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool catches) { raycastTarget_ = catches; }

    RectTransform* GetRectTransform() const;
    // The nearest canvas at or above this element, or nullptr.
    Canvas* GetCanvas() const;

private:
    Color color_;
    bool raycastTarget_ = true;
};

} // namespace Engine
