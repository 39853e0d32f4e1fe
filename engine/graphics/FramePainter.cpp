/*
 * Turns shapes, polygons, text, puffs and shadows into quads, appended to the frame's overlay list
 * or its world list. The screen and world variants choose the list and the axes, then share a
 * helper that works out the geometry. Every path ends in Quad, which alone writes vertices and
 * pairs each corner with its texture coordinate. Quads stay in the order of the calls, so the
 * caller decides what follows what.
 */
#include "engine/graphics/FramePainter.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

QuadCorners FramePainter::Corners(const Rect& rect) {
    Vec2 max = rect.Max();
    return {Vec3(rect.min, 0), Vec3(rect.min.x, max.y, 0), Vec3(max, 0), Vec3(max.x, rect.min.y, 0)};
}

void FramePainter::ScreenShape(const QuadCorners& corners, const Color& color, QuadShape shape, const ShapeFill& fill) {
    Shape(frame_.overlayQuads, corners, color, shape, fill);
}

void FramePainter::WorldShape(const QuadCorners& corners, const Color& color, QuadShape shape, const ShapeFill& fill) {
    Shape(frame_.worldQuads, corners, color, shape, fill);
}

void FramePainter::Shape(std::vector<QuadVertex>& out, const QuadCorners& corners, const Color& color, QuadShape shape,
                         const ShapeFill& fill) {
    // NaN is caught first because std::clamp would let it through; it counts as empty.
    float amount = std::isnan(fill.amount) ? 0.0f : std::clamp(fill.amount, 0.0f, 1.0f);
    // Without a fill method the amount is ignored, so such a shape is drawn whole even at 0.
    if (fill.method != ImageFillMethod::None && amount <= 0) return;
    if (fill.method == ImageFillMethod::Horizontal) {
        // Cut the right part off, along the top and bottom edges.
        QuadCorners cut = corners;
        // An amount of 0.25 moves the right corners of a 200 wide shape to 50 from the left. The
        // texture coordinates end at 0.25 as well, so a circle is cut off, not squeezed.
        cut[2] = corners[1] + (corners[2] - corners[1]) * amount;
        cut[3] = corners[0] + (corners[3] - corners[0]) * amount;
        Quad(out, cut, {0, 0}, {amount, 1}, color, shape, 1);
        return;
    }
    // A radial fill keeps the whole quad and passes the amount on in its vertices; other shapes
    // pass 1, the full circle.
    Quad(out, corners, {0, 0}, {1, 1}, color, shape, fill.method == ImageFillMethod::Radial ? amount : 1);
}

void FramePainter::ScreenPolygons(const QuadCorners& corners, const std::vector<ShapePart>& parts, const Color& color) {
    Polygons(frame_.overlayQuads, corners, parts, color);
}

void FramePainter::WorldPolygons(const QuadCorners& corners, const std::vector<ShapePart>& parts, const Color& color) {
    Polygons(frame_.worldQuads, corners, parts, color);
}

void FramePainter::Polygons(std::vector<QuadVertex>& out, const QuadCorners& corners,
                            const std::vector<ShapePart>& parts, const Color& color) {
    // Two edges from the bottom left corner span the shape, so the corners are taken as a
    // parallelogram and corners[2] is not read.
    const Vec3 across = corners[3] - corners[0], up = corners[1] - corners[0];
    auto place = [&](const Vec2& point) { return corners[0] + across * point.x + up * point.y; };
    for (const ShapePart& part : parts) {
        const std::vector<Vec2>& points = part.points;
        // A fan of the convex polygon, two triangles to a quad; an odd one out repeats its last corner.
        for (std::size_t i = 1; i + 1 < points.size(); i += 2) {
            // Five points give the quads 0-1-2-3 and 0-3-4-4, the second with one triangle of no
            // area. Fewer than three points give none.
            std::size_t last = std::min(i + 2, points.size() - 1);
            Quad(out, {place(points[0]), place(points[i]), place(points[i + 1]), place(points[last])}, {0.5f, 0.5f},
                 {0.5f, 0.5f}, color, QuadShape::Rect, 1);
        }
    }
}

void FramePainter::ScreenText(std::string_view text, const Vec2& position, const Vec2& pivot, float size,
                              const Color& color) {
    if (size <= 0) return;
    Text(frame_.overlayQuads, text, Vec3(position, 0), Vectors::Right * size, Vectors::Up * size, pivot, color);
}

// Columns 0 and 1 of `placement` are the text's right and up, column 3 its origin. Multiplying the
// axes by `size` turns font units into world units.
void FramePainter::WorldText(std::string_view text, const Mat4& placement, const Vec2& pivot, float size,
                             const Color& color) {
    if (size <= 0) return;
    Text(frame_.worldQuads, text, Vec3(placement[3]), Vec3(placement[0]) * size, Vec3(placement[1]) * size, pivot,
         color);
}

void FramePainter::WorldTextBack(std::string_view text, const Mat4& placement, const Vec2& pivot, float size,
                                 float margin, const Color& color) {
    if (!font_ || text.empty() || size <= 0) return;
    TextExtent extent = font_->Measure(text);
    Vec3 origin(placement[3]), right = Vec3(placement[0]) * size, up = Vec3(placement[1]) * size;
    // Extent and margin are both in units of the font size. A block 4 x 1 with pivot (0.5, 0.5)
    // and margin 0.25 gives left -2.25, width 4.5, bottom -0.75 and height 1.5.
    float left = -pivot.x * extent.width - margin, width = extent.width + 2 * margin;
    float bottom = -pivot.y * extent.height - margin, height = extent.height + 2 * margin;
    Vec3 low = origin + right * left + up * bottom;
    Quad(frame_.worldQuads, {low, low + up * height, low + up * height + right * width, low + right * width}, {0, 0},
         {1, 1}, color, QuadShape::Rect, 1);
}

void FramePainter::Text(std::vector<QuadVertex>& out, std::string_view text, const Vec3& origin, const Vec3& right,
                        const Vec3& up, const Vec2& pivot, const Color& color) {
    if (!font_ || text.empty()) return;
    // Layout appends, so the last text's glyphs must go first; clearing keeps the memory.
    glyphs_.clear();
    // pivot.x serves as the alignment, which leaves only the height to correct: a block 1 high
    // with pivot.y 0.5 moves up by 0.5 and is centred on the origin.
    TextExtent extent = font_->Layout(text, pivot.x, glyphs_);
    // Layout puts the block's top at y = 0 and aligns the lines on x = 0 already.
    float shift = extent.height * (1 - pivot.y);
    for (const GlyphQuad& glyph : glyphs_) {
        Vec3 low = origin + right * glyph.min.x + up * (glyph.min.y + shift);
        Vec3 high = origin + right * glyph.max.x + up * (glyph.max.y + shift);
        // A step along `right` alone leads from the two opposite corners to the other two, however
        // the text is turned.
        Vec3 across = right * (glyph.max.x - glyph.min.x);
        // The atlas runs top down, quads bottom up.
        Quad(out, {low, high - across, high, low + across}, {glyph.uvMin.x, glyph.uvMax.y},
             {glyph.uvMax.x, glyph.uvMin.y}, color, QuadShape::Glyph, 1);
    }
}

// The frame's camera must be set before this call, since its axes turn the quad. A size of 2
// reaches 1 to each side of `position`.
void FramePainter::Puff(const Vec3& position, float size, const Color& color) {
    if (size <= 0) return;
    Vec3 right = frame_.camera.Right() * (0.5f * size);
    Vec3 up = frame_.camera.Up() * (0.5f * size);
    Quad(frame_.worldQuads,
         {position - right - up, position - right + up, position + right + up, position + right - up}, {0, 0}, {1, 1},
         color, QuadShape::SoftDisc, 1);
}

void FramePainter::Shadow(const Vec3& groundPoint, float radius, float strength) {
    if (radius <= 0 || strength <= 0) return;
    // The square spans two radii along the world's right and forward axes, so the disc touches its
    // edges.
    Vec3 x = Vectors::Right * radius, z = Vectors::Forward * radius;
    Quad(frame_.worldQuads, {groundPoint - x - z, groundPoint - x + z, groundPoint + x + z, groundPoint + x - z},
         {0, 0}, {1, 1}, {0.05f, 0.06f, 0.1f, std::min(strength, 1.0f)}, QuadShape::SoftDisc, 1);
}

// Adds four vertices or none, so the painter's output stays in whole quads. The negated alpha test
// drops NaN as well.
void FramePainter::Quad(std::vector<QuadVertex>& out, const QuadCorners& corners, const Vec2& uvMin, const Vec2& uvMax,
                        const Color& color, QuadShape shape, float radialFill) {
    // A clear quad (an invisible touch area, a puff faded out) leaves no mark,
    // yet would cost every pixel it covers.
    if (!(color.a > 0)) return;
    // Shape and ring radius travel in each vertex, so quads of different shapes can share a list.
    Vec2 kind(static_cast<float>(shape), kRingInner);
    out.push_back({corners[0], uvMin, color, kind, radialFill});
    out.push_back({corners[1], {uvMin.x, uvMax.y}, color, kind, radialFill});
    out.push_back({corners[2], uvMax, color, kind, radialFill});
    out.push_back({corners[3], {uvMax.x, uvMin.y}, color, kind, radialFill});
}

} // namespace Engine
