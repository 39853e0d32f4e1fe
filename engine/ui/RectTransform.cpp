#include "engine/ui/RectTransform.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "engine/ui/Canvas.hpp"

#include <utility>
#include <vector>

namespace Engine {

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_);
}

void RectTransform::Awake() {
    // The rectangle of a canvas over the screen is the canvas's to place; applying the
    // data's anchoredPosition here would move it off the screen's centre when this
    // wakes after the canvas.
    if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>(); canvas && canvas->CoversScreen()) return;
    SetAnchoredPosition(anchoredPosition_);
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = GetGameObject().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::GetRect() const {
    Vec2 size = sizeDelta_;
    if (RectTransform* parent = ParentRect()) size += (anchorMax_ - anchorMin_) * parent->Size();
    return {-pivot_ * size, size};
}

Vec2 RectTransform::AnchorReference() const {
    RectTransform* parent = ParentRect();
    if (!parent) return Vec2(0);
    Rect area = parent->GetRect();
    Vec2 low = area.min + anchorMin_ * area.size;
    Vec2 high = area.min + anchorMax_ * area.size;
    return low + (high - low) * pivot_;
}

Vec2 RectTransform::AnchoredPosition() const {
    // Until its creation the element is not laid out: its transform does not hold the value yet
    // (a canvas enabled in the same scene load reshapes before its children wake).
    if (!Lifecycle().awake) return anchoredPosition_;
    anchoredPosition_ = Vec2(GetTransform().LocalPosition()) - AnchorReference();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    anchoredPosition_ = position;
    Vec2 local = AnchorReference() + position;
    Transform& transform = GetTransform();
    transform.SetLocalPosition({local.x, local.y, transform.LocalPosition().z});
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    Rect rect = GetRect();
    Vec2 low = rect.min;
    Vec2 high = rect.Max();
    const Transform& transform = GetTransform();
    return {transform.TransformPoint({low.x, low.y, 0}), transform.TransformPoint({low.x, high.y, 0}),
            transform.TransformPoint({high.x, high.y, 0}), transform.TransformPoint({high.x, low.y, 0})};
}

Vec3 RectTransform::WorldPosition() const { return GetTransform().Position(); }

void RectTransform::Reshape(const std::function<void()>& change) {
    // What every element inside holds now, parents before children.
    std::vector<std::pair<RectTransform*, Vec2>> inside;
    std::vector<GameObject*> pending{&GetGameObject()};
    while (!pending.empty()) {
        GameObject* object = pending.back();
        pending.pop_back();
        for (auto it = object->Children().rbegin(); it != object->Children().rend(); ++it) {
            GameObject& child = **it;
            if (RectTransform* rect = child.GetComponent<RectTransform>()) {
                inside.emplace_back(rect, rect->AnchoredPosition());
                pending.push_back(&child);
            }
        }
    }
    change();
    for (auto& [rect, position] : inside) rect->SetAnchoredPosition(position);
}

// Changes this rectangle's layout values; the element and those inside keep their anchoredPosition.
void RectTransform::ChangeLayout(Vec2& value, Vec2 to) {
    Vec2 position = AnchoredPosition();
    Reshape([&] { value = to; });
    SetAnchoredPosition(position);
}

void RectTransform::SetAnchorMin(Vec2 anchor) { ChangeLayout(anchorMin_, anchor); }
void RectTransform::SetAnchorMax(Vec2 anchor) { ChangeLayout(anchorMax_, anchor); }
void RectTransform::SetPivot(Vec2 pivot) { ChangeLayout(pivot_, pivot); }
void RectTransform::SetSizeDelta(Vec2 sizeDelta) { ChangeLayout(sizeDelta_, sizeDelta); }

} // namespace Engine
