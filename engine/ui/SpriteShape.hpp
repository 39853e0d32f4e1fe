#pragma once
// A sprite drawn from vector data: convex polygons in the unit square (0..1
// across and up, origin bottom left), stretched over the image's rectangle
// and filled in the image's colour. Weapon icons are made this way, so they
// stay sharp at any size and need no picture files. The asset's name is the
// sprite's name ("Icons/Arrow"); an image whose sprite names no such asset
// (and is not "Circle" or "Ring") fills its rectangle.
#include "engine/math/MathUtil.hpp"
#include "engine/scene/Asset.hpp"

#include <string>
#include <vector>

namespace Engine {

template <class T> class TypeBuilder;

struct ShapePart {
    std::vector<Vec2> points; // a convex polygon, three points at least, in either winding

    static void Describe(TypeBuilder<ShapePart>& type);
};

class SpriteShape : public Asset {
public:
    std::vector<ShapePart> parts;

    // Fields: parts.
    static void Describe(TypeBuilder<SpriteShape>& type);
    // Drops parts that cannot be drawn (fewer than three points) with a warning naming the asset.
    void OnEnable() override;
};

} // namespace Engine
