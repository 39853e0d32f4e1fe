#pragma once
// Adds quads to a frame: screen images and labels, world-space text, puffs
// of particles and round shadows. Screen positions are pixels with the origin
// at the bottom left; a pivot names a point of a box in fractions of its size
// ((0, 0) bottom left, (0.5, 0.5) centre, (1, 1) top right).
#include "engine/graphics/FontAtlas.hpp"
#include "engine/graphics/RenderFrame.hpp"

#include <string_view>
#include <vector>

namespace Engine {

enum class FillMethod : std::uint8_t { None, Horizontal, Radial };

// How much of an image is shown. Horizontal: `origin` 0 fills from the left,
// 1 from the right. Radial (a full turn): `origin` 0 starts at the bottom,
// 1 right, 2 top, 3 left, turning clockwise or anticlockwise.
struct ImageFill {
    FillMethod method = FillMethod::None;
    float amount = 1; // 0..1
    int origin = 0;
    bool clockwise = true;
};

struct ScreenRect {
    Vec2 min{0};
    Vec2 max{0};
};

class FramePainter {
public:
    // Without a font, text is skipped. Keep one painter per frame buffer: it
    // holds scratch memory, so that painting allocates nothing once warmed up.
    FramePainter(RenderFrame& frame, const FontAtlas* font) : frame_(frame), font_(font) {}

    // --- screen
    void Image(const ScreenRect& rect, const Color& color, UiShape shape = UiShape::Rect, const ImageFill& fill = {},
               float ringInner = 0.7f);
    // A label of `size` pixels per line whose block has its `pivot` at `position`;
    // lines align to the pivot's side (left, centre or right).
    void Text(std::string_view text, const Vec2& position, const Vec2& pivot, float size, const Color& color);
    // A label placed in a box at the point `alignment` names (also its pivot).
    void TextInRect(std::string_view text, const ScreenRect& rect, const Vec2& alignment, float size,
                    const Color& color);

    // --- world
    // Text in the XY plane of `placement` (x right, y up), readable from its
    // back side, looking along its forward; `size` world units per line.
    void WorldText(std::string_view text, const Mat4& placement, const Vec2& pivot, float size, const Color& color);
    // A soft round puff of `size` world units facing the camera.
    void Puff(const Vec3& position, float size, const Color& color);
    // A round shadow lying flat at `groundPoint`; strength is its darkness at the centre (0..1).
    void Shadow(const Vec3& groundPoint, float radius, float strength);

private:
    void OverlayQuad(const ScreenRect& rect, const ScreenRect& uv, const Color& color, UiShape shape, float ringInner,
                     const Vec4& radial);
    void WorldQuad(const Vec3& origin, const Vec3& right, const Vec3& up, const ScreenRect& uv, const Color& color,
                   WorldQuadShape shape);

    RenderFrame& frame_;
    const FontAtlas* font_;
    std::vector<GlyphQuad> glyphs_; // scratch, kept between calls
};

} // namespace Engine
