/*
 * Finds the user interface of a world and hands it to the painter: first the standing texts and
 * world-space canvases from far to near, then the other canvases by rising sorting order. Collect
 * gathers both kinds into lists that are cleared and refilled on each call, and sorts them.
 * CollectTree then walks each canvas and draws its images and labels, an object before its
 * children. It uses the assets_ that Collect has just looked up, so it must run after that.
 */
#include "engine/graphics/InterfaceCollector.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SpriteShape.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextMesh.hpp"
#include "engine/ui/UISystem.hpp"

#include <cmath>
#include <utility>

namespace Engine {

namespace {

// Any other name, the empty one included, gives Rect, the one shape for which DrawImage looks for
// a vector sprite.
QuadShape ShapeOfSprite(const std::string& sprite) {
    if (sprite == "Circle") return QuadShape::Circle;
    if (sprite == "Ring") return QuadShape::Ring;
    return QuadShape::Rect;
}

float AlignmentPivot(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Left: return 0;
    case TextAlignment::Right: return 1;
    case TextAlignment::Center: break;
    }
    return 0.5f;
}

// Unit axes of a transform at a point, for text standing in its plane.
Mat4 Placement(const Transform& transform, const Vec3& origin) {
    // Scale is left out on purpose: both callers put it into the text size, and counting it here
    // too would apply it twice.
    Mat4 placement = glm::mat4_cast(transform.Rotation());
    placement[3] = Vec4(origin, 1);
    return placement;
}

void DrawImage(const Image& image, bool inWorld, const AssetStore* assets, FramePainter& painter) {
    const RectTransform* rect = image.GetRectTransform();
    if (!rect) return;
    QuadCorners corners = rect->WorldCorners();
    if (!inWorld)
        for (Vec3& corner : corners) corner.z = 0; // overlay canvases lie in the screen
    QuadShape shape = ShapeOfSprite(image.Sprite());
    // The built-in names come first, so a vector sprite called "Circle" or "Ring" is not looked
    // up. Without an asset store the image stays a plain rectangle.
    const SpriteShape* vector = shape == QuadShape::Rect && assets ? image.VectorSprite(*assets) : nullptr;
    if (vector) {
        if (inWorld) painter.WorldPolygons(corners, vector->parts, image.GetColor());
        else painter.ScreenPolygons(corners, vector->parts, image.GetColor());
        return;
    }
    ShapeFill fill{image.FillMethod(), image.FillAmount()};
    if (inWorld) painter.WorldShape(corners, image.GetColor(), shape, fill);
    else painter.ScreenShape(corners, image.GetColor(), shape, fill);
}

void DrawLabel(const Text& label, bool inWorld, FramePainter& painter) {
    const RectTransform* rect = label.GetRectTransform();
    if (!rect || label.GetText().empty()) return;
    const Transform& transform = label.GetTransform();
    QuadCorners corners = rect->WorldCorners();
    Vec2 pivot(AlignmentPivot(label.Alignment()), 0.5f);
    // The point of the rectangle the text hangs on: left, middle or right of its middle line.
    Vec3 origin = corners[0] + (corners[3] - corners[0]) * pivot.x + (corners[1] - corners[0]) * 0.5f;
    // A mirrored object has a negative scale, and the painter skips sizes of 0 or less; font size
    // 20 at scale -2 gives 40.
    float size = static_cast<float>(label.FontSize()) * std::fabs(transform.LossyScale().y);
    if (inWorld) painter.WorldText(label.GetText(), Placement(transform, origin), pivot, size, label.GetColor());
    else painter.ScreenText(label.GetText(), Vec2(origin), pivot, size, label.GetColor());
}

} // namespace

void InterfaceCollector::Collect(const World& world, const CameraView& camera, FramePainter& painter) {
    const UISystem* ui = world.FindSystem<UISystem>();
    if (!ui) return;
    // May be null; DrawImage checks for that.
    assets_ = world.FindSystem<AssetStore>();

    const Vec3 forward = camera.Forward();
    auto depthOf = [&](const Transform& transform) {
        // Depth along the view direction, not distance: for a camera at the origin looking along
        // z, a text at (3, 0, 4) has depth 4, not 5. It is negative behind the camera.
        return glm::dot(transform.Position() - camera.position, forward);
    };
    labels_.clear();
    for (const TextMesh* text : ui->TextMeshes()) labels_.push_back({depthOf(text->GetTransform()), nullptr, text});
    canvases_.clear();
    for (const Canvas* canvas : ui->Canvases()) {
        const GameObject* parent = canvas->GetGameObject().Parent();
        // A canvas inside another is reached by the outer one's CollectTree, so listing it here
        // would draw it twice. Its own render mode and sorting order therefore have no effect.
        if (parent && parent->GetComponentInParent<Canvas>()) continue;
        if (canvas->RenderMode() == CanvasRenderMode::WorldSpace)
            labels_.push_back({depthOf(canvas->GetTransform()), canvas, nullptr});
        else canvases_.push_back(canvas);
    }
    // Stable, and without the scratch buffer std::stable_sort would allocate every frame;
    // the lists are short and change little from one frame to the next.
    for (std::size_t i = 1; i < labels_.size(); ++i)
        for (std::size_t j = i; j > 0 && labels_[j - 1].depth < labels_[j].depth; --j)
            std::swap(labels_[j - 1], labels_[j]);
    // Lower orders come first and equal ones keep their places, because the comparison is strict:
    // 3, 1, 1 becomes 1, 1, 3.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j - 1]->SortingOrder() > canvases_[j]->SortingOrder(); --j)
            std::swap(canvases_[j - 1], canvases_[j]);

    for (const WorldLabel& label : labels_) {
        // An entry holds either a canvas or a text, and the other pointer is null.
        if (label.canvas) {
            CollectTree(label.canvas->GetGameObject(), true, painter);
            continue;
        }
        const TextMesh& text = *label.text;
        const Transform& transform = text.GetTransform();
        float size = text.CharacterSize() * std::fabs(transform.LossyScale().y);
        Mat4 placement = Placement(transform, transform.Position());
        Vec2 pivot(AlignmentPivot(text.Alignment()), 0.5f);
        // The plate goes in before its text, so that the letters follow it in the list.
        if (text.BackColor().a > 0 && !text.GetText().empty())
            painter.WorldTextBack(text.GetText(), placement, pivot, size, TextMesh::kBackMargin, text.BackColor());
        painter.WorldText(text.GetText(), placement, pivot, size, text.GetColor());
    }
    for (const Canvas* canvas : canvases_) CollectTree(canvas->GetGameObject(), false, painter);
}

void InterfaceCollector::CollectTree(const GameObject& object, bool inWorld, FramePainter& painter) const {
    // An inactive object ends the walk for everything below it.
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components()) {
        // Skips this component only: the object's other components and its children are still
        // drawn.
        if (!component->IsEnabled() || component->Lifecycle().destroyed) continue;
        if (const auto* image = ComponentCast<const Image>(component.get()))
            DrawImage(*image, inWorld, assets_, painter);
        else if (const auto* label = ComponentCast<const Text>(component.get())) DrawLabel(*label, inWorld, painter);
    }
    // Children come after their parent's own components, and siblings in list order, so a label on
    // a button's child follows the button's image.
    for (const auto& child : object.Children()) CollectTree(*child, inWorld, painter);
}

} // namespace Engine
