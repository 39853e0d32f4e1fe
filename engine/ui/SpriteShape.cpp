/*
 * Describes sprite shapes to the type system and, when a shape is enabled, prunes the parts that
 * have too few points to enclose an area.
 */
#include "engine/ui/SpriteShape.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <algorithm>

namespace Engine {

void ShapePart::Describe(TypeBuilder<ShapePart>& type) { type.Field("points", &ShapePart::points); }

void SpriteShape::Describe(TypeBuilder<SpriteShape>& type) { type.Field("parts", &SpriteShape::parts); }

void SpriteShape::OnEnable() {
    auto tooSmall = [](const ShapePart& part) { return part.points.size() < 3; };
    auto dropped = std::count_if(parts.begin(), parts.end(), tooSmall);
    if (dropped == 0) return;
    Log::Warning("sprite shape \"" + GetName() + "\": " + std::to_string(dropped) +
                 " part(s) with fewer than three points are not drawn");
    // Sharing one test with the count keeps the logged number equal to what is erased; the
    // remaining parts keep their order.
    parts.erase(std::remove_if(parts.begin(), parts.end(), tooSmall), parts.end());
}

} // namespace Engine
