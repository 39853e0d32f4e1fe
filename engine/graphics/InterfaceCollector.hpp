#pragma once
// Gathers the user interface into a frame: the images and labels of every
// enabled canvas, and the world's text meshes.
//   * Canvases over the screen go to the overlay, lower sortingOrder first
//     (ties in the order they were enabled); world-space canvases stand in the
//     world. A canvas inside another is drawn as part of it.
//   * The world's labels (world-space canvases and text meshes) are drawn
//     farthest first, by their depth in front of the camera, so that a nearer
//     one covers a farther one where they overlap on the screen instead of
//     the two printing through each other; labels give themselves an opaque
//     back (a plate, a text mesh's back colour) where that matters.
//   * Inside a canvas, elements are drawn depth first in hierarchy order, so
//     a child covers its parent and a later sibling an earlier one.
//   * An image covers its rectangle in its colour. Its sprite picks the shape:
//     "Circle" a disc, "Ring" a ring, the name of a SpriteShape asset its
//     polygons, anything else the filled rectangle.
//   * A label is centred vertically in its rectangle and aligned left, centre
//     or right; its font size is in canvas units (scaled with the canvas).
//   * A text mesh stands at its object facing along the object's forward,
//     aligned on its position, vertically centred, over its back colour when
//     that is not transparent.
#include "engine/graphics/FramePainter.hpp"

#include <vector>

namespace Engine {

class AssetStore;
class Canvas;
class GameObject;
class TextMesh;
class World;

class InterfaceCollector {
public:
    void Collect(const World& world, const CameraView& camera, FramePainter& painter);

private:
    struct WorldLabel {
        float depth;
        const Canvas* canvas; // one of the two
        const TextMesh* text;
    };

    void CollectTree(const GameObject& object, bool inWorld, FramePainter& painter) const;

    const AssetStore* assets_ = nullptr;
    std::vector<WorldLabel> labels_;      // scratch, kept between frames
    std::vector<const Canvas*> canvases_; // scratch, kept between frames
};

} // namespace Engine
