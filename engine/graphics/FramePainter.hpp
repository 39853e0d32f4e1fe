#pragma once
// Adds quads to a frame: shapes (images of canvases), text, puffs of
// particles and round shadows, on the screen overlay or in the world. Screen
// positions are pixels with the origin at the bottom left. A pivot names a
// point of a text block in fractions of its size ((0, 0) bottom left,
// (0.5, 0.5) centre, (1, 1) top right); lines align to the pivot's side.
// Wholly clear quads (alpha 0) are left out: they show nothing.
#include "engine/graphics/FontAtlas.hpp"
#include "engine/graphics/RenderFrame.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Rect.hpp"
#include "engine/ui/SpriteShape.hpp"

#include <array>
#include <string_view>
#include <vector>

namespace Engine {

// Corners of a quad: bottom left, top left, top right, bottom right (as RectTransform::WorldCorners).
using QuadCorners = std::array<Vec3, 4>;

// How much of a shape is shown: horizontal fills from the left edge, radial
// fills clockwise from the top, around the centre.
struct ShapeFill {
    ImageFillMethod method = ImageFillMethod::None;
    float amount = 1; // 0..1
};

class FramePainter {
public:
    static constexpr float kRingInner = 0.75f; // inner radius of a ring, as a fraction of its radius

    // Without a font, text is skipped. Keep one painter per frame: it holds
    // scratch memory, so that painting allocates nothing once warmed up.
    FramePainter(RenderFrame& frame, const FontAtlas* font) : frame_(frame), font_(font) {}

    static QuadCorners Corners(const Rect& screenRect);

    void ScreenShape(const QuadCorners& corners, const Color& color, QuadShape shape, const ShapeFill& fill = {});
    void WorldShape(const QuadCorners& corners, const Color& color, QuadShape shape, const ShapeFill& fill = {});
    // Convex polygons of a sprite shape (unit-square points) stretched over the corners.
    void ScreenPolygons(const QuadCorners& corners, const std::vector<ShapePart>& parts, const Color& color);
    void WorldPolygons(const QuadCorners& corners, const std::vector<ShapePart>& parts, const Color& color);
    // `size` pixels per line, the block's pivot at `position`.
    void ScreenText(std::string_view text, const Vec2& position, const Vec2& pivot, float size, const Color& color);
    // Text in the XY plane of `placement` (x right, y up; unit axes), readable
    // looking along its forward; `size` world units per line, pivot at its origin.
    void WorldText(std::string_view text, const Mat4& placement, const Vec2& pivot, float size, const Color& color);
    // The plate behind such a text: its block, `margin` lines wider on every side.
    void WorldTextBack(std::string_view text, const Mat4& placement, const Vec2& pivot, float size, float margin,
                       const Color& color);
    // A soft round puff of `size` world units, facing the frame's camera.
    void Puff(const Vec3& position, float size, const Color& color);
    // A round shadow lying flat at `groundPoint`; strength is its darkness at the centre (0..1).
    void Shadow(const Vec3& groundPoint, float radius, float strength);

private:
    void Shape(std::vector<QuadVertex>& out, const QuadCorners& corners, const Color& color, QuadShape shape,
               const ShapeFill& fill);
    static void Polygons(std::vector<QuadVertex>& out, const QuadCorners& corners, const std::vector<ShapePart>& parts,
                         const Color& color);
    void Text(std::vector<QuadVertex>& out, std::string_view text, const Vec3& origin, const Vec3& right,
              const Vec3& up, const Vec2& pivot, const Color& color);
    static void Quad(std::vector<QuadVertex>& out, const QuadCorners& corners, const Vec2& uvMin, const Vec2& uvMax,
                     const Color& color, QuadShape shape, float radialFill);

    RenderFrame& frame_;
    const FontAtlas* font_;
    std::vector<GlyphQuad> glyphs_; // scratch, kept between calls
};

} // namespace Engine
