#pragma once
// The root of a user-interface tree. An overlay canvas covers the screen: it
// keeps its object at the screen's centre with the scale factor as its scale,
// and its rectangle at the screen's size in canvas units (pixels / scale
// factor), so the world positions of its elements are screen pixels. A
// world-space canvas is placed by its object like any object and seen
// through its camera. The canvas object needs a RectTransform; the canvas
// adds one when missing.
//
// An overlay canvas with a reference size (0 x 0: none) scales with the
// screen instead of keeping its scale factor: the factor becomes the largest
// at which a rectangle of the reference size still fits the screen, so a
// layout made inside that rectangle shows whole on a wide window and on a
// phone held upright alike, at the same size for the same screen height or width.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/MathUtil.hpp"

#include <cstdint>

namespace Engine {

class Camera;
class RectTransform;
template <class T> class TypeBuilder;

enum class CanvasRenderMode : std::uint8_t { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Behaviour {
public:
    // Fields: renderMode, scaleFactor, worldCamera, sortingOrder, referenceSize.
    static void Describe(TypeBuilder<Canvas>& type);

    CanvasRenderMode RenderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode);
    // Canvas units to screen pixels; kept above 0.
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);
    Camera* WorldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera);
    // In canvas units; 0 x 0 keeps the scale factor as set.
    Vec2 ReferenceSize() const { return referenceSize_; }
    void SetReferenceSize(Vec2 size);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    RectTransform& Rect() const;
    // Where a world point of this canvas shows on the screen, in pixels, with
    // its depth in front of the camera in z. Overlay canvases, and world-space
    // ones without a camera, take the world x and y as pixels (depth 0).
    Vec3 ScreenPointOf(const Vec3& world) const;
    bool UsesCamera() const { return renderMode_ == CanvasRenderMode::WorldSpace && worldCamera_; }
    // An overlay canvas at the top of its tree: it lays out its own rectangle over the screen.
    bool CoversScreen() const;

    // An overlay canvas takes the screen's size again.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    float scaleFactor_ = 1;
    Ref<Camera> worldCamera_;
    std::int32_t sortingOrder_ = 0;
    Vec2 referenceSize_{0};
};

} // namespace Engine
