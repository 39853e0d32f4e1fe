/*
 * Looks up the rectangle and the canvas on each call instead of storing them, so moving the
 * element in the tree needs no update; either may be nullptr.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Engine {

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
}

RectTransform* Graphic::GetRectTransform() const { return GetGameObject().GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

} // namespace Engine
