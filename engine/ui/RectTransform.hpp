#pragma once
// The rectangle of a user-interface element, laid out in its parent's
// rectangle. It drives the x and y of its object's local position:
//   size             = (anchorMax - anchorMin) x parent size + sizeDelta
//   anchor reference = the point between the anchor corners at `pivot`
//   local position   = anchor reference + anchoredPosition
// (the parent's rectangle in the parent's local space; an element without a
// parent rectangle, like a canvas, has size = sizeDelta and reference 0).
// Its world position is its object's: screen pixels, origin bottom left,
// inside an overlay canvas. Moving the object (Transform) moves the element:
// anchoredPosition always reads what the transform holds. When a rectangle
// changes size, the elements inside keep their anchoredPosition, so they
// follow their anchors.
#include "engine/core/Component.hpp"
#include "engine/math/MathUtil.hpp"
#include "engine/ui/Rect.hpp"

#include <array>
#include <functional>

namespace Engine {

template <class T> class TypeBuilder;

class RectTransform : public Component {
public:
    // Fields: anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition.
    static void Describe(TypeBuilder<RectTransform>& type);

    Vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 anchor);
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 anchor);
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot);
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 sizeDelta);
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);

    // In the element's local space, around its pivot.
    Rect GetRect() const;
    Vec2 Size() const { return GetRect().size; }
    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> WorldCorners() const;
    Vec3 WorldPosition() const;
    // The parent's rectangle, or nullptr for an element at the top.
    RectTransform* ParentRect() const;

    // Applies the stored layout to the transform (scene data fills the fields directly).
    void Awake() override;

    // Changes the rectangle through `change` while every element inside keeps
    // its anchoredPosition (the canvas uses it when the screen changes).
    void Reshape(const std::function<void()>& change);

private:
    friend class Canvas; // an overlay canvas drives its own rectangle
    Vec2 AnchorReference() const;
    void ChangeLayout(Vec2& value, Vec2 to);

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100};
    // What data gave, applied at wake; afterwards the transform holds the live
    // value, copied back here whenever it is read.
    mutable Vec2 anchoredPosition_{0};
};

} // namespace Engine
