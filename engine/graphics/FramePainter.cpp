#include "engine/graphics/FramePainter.hpp"

#include <algorithm>

namespace Engine {

namespace {

// Where a radial fill starts, in turns anticlockwise from +X, by origin (bottom, right, top, left).
constexpr float kRadialStart[] = {0.75f, 0.0f, 0.25f, 0.5f};

} // namespace

void FramePainter::Image(const ScreenRect& rect, const Color& color, UiShape shape, const ImageFill& fill,
                         float ringInner) {
    float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (fill.method != FillMethod::None && amount <= 0) return;
    ScreenRect shown = rect;
    ScreenRect uv{{0, 0}, {1, 1}};
    Vec4 radial{1, 0, 1, 0};
    if (fill.method == FillMethod::Horizontal) {
        float width = rect.max.x - rect.min.x;
        if (fill.origin == 1) {
            shown.min.x = rect.max.x - width * amount;
            uv.min.x = 1 - amount;
        } else {
            shown.max.x = rect.min.x + width * amount;
            uv.max.x = amount;
        }
    } else if (fill.method == FillMethod::Radial) {
        radial = {amount, kRadialStart[std::clamp(fill.origin, 0, 3)], fill.clockwise ? -1.0f : 1.0f, 0};
    }
    OverlayQuad(shown, uv, color, shape, ringInner, radial);
}

void FramePainter::Text(std::string_view text, const Vec2& position, const Vec2& pivot, float size,
                        const Color& color) {
    if (!font_ || text.empty() || size <= 0) return;
    glyphs_.clear();
    TextExtent extent = font_->Layout(text, pivot.x, glyphs_);
    // Layout puts the block's top at y = 0 and aligns lines on x = 0 already.
    Vec2 shift(0, extent.height * (1 - pivot.y));
    for (const GlyphQuad& glyph : glyphs_) {
        ScreenRect rect{position + (glyph.min + shift) * size, position + (glyph.max + shift) * size};
        // The atlas runs top down, the screen bottom up.
        ScreenRect uv{{glyph.uvMin.x, glyph.uvMax.y}, {glyph.uvMax.x, glyph.uvMin.y}};
        OverlayQuad(rect, uv, color, UiShape::Glyph, 0, {1, 0, 1, 0});
    }
}

void FramePainter::TextInRect(std::string_view text, const ScreenRect& rect, const Vec2& alignment, float size,
                              const Color& color) {
    Text(text, rect.min + (rect.max - rect.min) * alignment, alignment, size, color);
}

void FramePainter::WorldText(std::string_view text, const Mat4& placement, const Vec2& pivot, float size,
                             const Color& color) {
    if (!font_ || text.empty() || size <= 0) return;
    glyphs_.clear();
    TextExtent extent = font_->Layout(text, pivot.x, glyphs_);
    Vec2 shift(0, extent.height * (1 - pivot.y));
    Vec3 right = Vec3(placement[0]) * size;
    Vec3 up = Vec3(placement[1]) * size;
    Vec3 origin = Vec3(placement[3]);
    for (const GlyphQuad& glyph : glyphs_) {
        Vec2 min = glyph.min + shift, max = glyph.max + shift;
        Vec3 corner = origin + right * min.x + up * min.y;
        ScreenRect uv{{glyph.uvMin.x, glyph.uvMax.y}, {glyph.uvMax.x, glyph.uvMin.y}};
        WorldQuad(corner, right * (max.x - min.x), up * (max.y - min.y), uv, color, WorldQuadShape::Glyph);
    }
}

void FramePainter::Puff(const Vec3& position, float size, const Color& color) {
    if (size <= 0) return;
    Vec3 right = frame_.camera.Right() * size;
    Vec3 up = frame_.camera.Up() * size;
    WorldQuad(position - 0.5f * right - 0.5f * up, right, up, {{0, 0}, {1, 1}}, color, WorldQuadShape::SoftDisc);
}

void FramePainter::Shadow(const Vec3& groundPoint, float radius, float strength) {
    if (radius <= 0 || strength <= 0) return;
    Vec3 right = Vectors::Right * (2 * radius);
    Vec3 forward = Vectors::Forward * (2 * radius);
    WorldQuad(groundPoint - 0.5f * right - 0.5f * forward, right, forward, {{0, 0}, {1, 1}},
              {0.05f, 0.06f, 0.1f, std::min(strength, 1.0f)}, WorldQuadShape::SoftDisc);
}

void FramePainter::OverlayQuad(const ScreenRect& rect, const ScreenRect& uv, const Color& color, UiShape shape,
                               float ringInner, const Vec4& radial) {
    Vec2 kind(static_cast<float>(shape), ringInner);
    auto& out = frame_.overlayQuads;
    out.push_back({rect.min, uv.min, color, kind, radial});
    out.push_back({{rect.max.x, rect.min.y}, {uv.max.x, uv.min.y}, color, kind, radial});
    out.push_back({rect.max, uv.max, color, kind, radial});
    out.push_back({{rect.min.x, rect.max.y}, {uv.min.x, uv.max.y}, color, kind, radial});
}

void FramePainter::WorldQuad(const Vec3& origin, const Vec3& right, const Vec3& up, const ScreenRect& uv,
                             const Color& color, WorldQuadShape shape) {
    auto kind = static_cast<float>(shape);
    auto& out = frame_.worldQuads;
    out.push_back({origin, uv.min, color, kind});
    out.push_back({origin + right, {uv.max.x, uv.min.y}, color, kind});
    out.push_back({origin + right + up, uv.max, color, kind});
    out.push_back({origin + up, {uv.min.x, uv.max.y}, color, kind});
}

} // namespace Engine
