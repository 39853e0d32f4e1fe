/*
 * Fits a top-level overlay canvas to the screen and turns world points of a canvas into screen
 * points. Awake repairs the loaded state, OnEnable and OnDisable join and leave UISystem's list,
 * and enabling or changing the mode, factor or reference size ends in Refresh. Refresh does
 * nothing unless CoversScreen holds; otherwise it derives scale, size and position from Screen and
 * writes them to the Transform and RectTransform.
 */
#include "engine/ui/Canvas.hpp"
#include "engine/platform/Screen.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"

#include <algorithm>

namespace Engine {

namespace {
constexpr float kSmallestScaleFactor = 0.0001f;
}

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Field("renderMode", &Canvas::renderMode_)
        .Field("scaleFactor", &Canvas::scaleFactor_)
        .Field("worldCamera", &Canvas::worldCamera_)
        .Field("sortingOrder", &Canvas::sortingOrder_)
        .Field("referenceSize", &Canvas::referenceSize_);
}

void Canvas::Awake() {
    // Rect() dereferences this component without a check, so it must exist before anything asks
    // for the rectangle.
    if (!GetGameObject().GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
    // Loaded data bypasses SetScaleFactor, so the limit is applied here too. The negated
    // comparison also catches NaN, which a plain `<` would let through.
    if (!(scaleFactor_ >= kSmallestScaleFactor)) scaleFactor_ = kSmallestScaleFactor;
}

void Canvas::OnEnable() {
    GetWorld().System<UISystem>().Add(*this);
    Refresh();
}

void Canvas::OnDisable() {
    if (UISystem* ui = GetWorld().FindSystem<UISystem>()) ui->Remove(*this);
}

RectTransform& Canvas::Rect() const { return *GetGameObject().GetComponent<RectTransform>(); }

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    renderMode_ = mode;
    Refresh();
}

void Canvas::SetScaleFactor(float factor) {
    scaleFactor_ = factor >= kSmallestScaleFactor ? factor : kSmallestScaleFactor;
    Refresh();
}

void Canvas::SetReferenceSize(Vec2 size) {
    referenceSize_ = size;
    Refresh();
}

void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

Vec3 Canvas::ScreenPointOf(const Vec3& world) const {
    // UsesCamera() also tells that worldCamera_ is set, which the dereference below relies on.
    if (!UsesCamera()) return {world.x, world.y, 0};
    return worldCamera_->WorldToScreenPoint(world);
}

bool Canvas::CoversScreen() const {
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    // A canvas inside another one is laid out by it.
    return renderMode_ == CanvasRenderMode::ScreenSpaceOverlay && rect && !rect->ParentRect();
}

void Canvas::Refresh() {
    if (!CoversScreen()) return;
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    const Screen& shown = GetWorld().System<Screen>();
    Vec2 screen(static_cast<float>(shown.Width()), static_cast<float>(shown.Height()));
    // A usable reference size overrides any factor set by hand. With a 1920 x 1080 reference on a
    // 1080 x 1920 screen the ratios are 0.5625 and 1.78; the smaller wins, giving a rectangle of
    // 1920 x 3413 units.
    if (referenceSize_.x > 0 && referenceSize_.y > 0 && screen.x > 0 && screen.y > 0)
        scaleFactor_ =
            std::max(std::min(screen.x / referenceSize_.x, screen.y / referenceSize_.y), kSmallestScaleFactor);
    Vec3 centre(screen * 0.5f, 0);
    Vec2 size = screen / scaleFactor_;
    Transform& transform = GetTransform();
    if (transform.Position() == centre && transform.LocalScale() == Vec3(scaleFactor_) && rect->sizeDelta_ == size &&
        rect->pivot_ == Vec2(0.5f))
        return;
    rect->Reshape([&] {
        transform.SetPosition(centre);
        transform.SetRotation(kIdentityRotation);
        transform.SetLocalScale(Vec3(scaleFactor_));
        rect->sizeDelta_ = size;
        rect->pivot_ = Vec2(0.5f);
    });
}

} // namespace Engine
