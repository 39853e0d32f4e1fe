#pragma once
// Gathers the user interface into a frame: the images and labels of every
// enabled canvas, and the world's text meshes.
//   * Canvases over the screen go to the overlay, lower sortingOrder first
//     (ties in the order they were enabled); world-space canvases stand in the
//     world. A canvas inside another is drawn as part of it.
//   * Inside a canvas, elements are drawn depth first in hierarchy order, so
//     a child covers its parent and a later sibling an earlier one.
//   * An image covers its rectangle in its colour. Its sprite picks the shape:
//     "Circle" a disc, "Ring" a ring, anything else the filled rectangle.
//   * A label is centred vertically in its rectangle and aligned left, centre
//     or right; its font size is in canvas units (scaled with the canvas).
//   * A text mesh stands at its object facing along the object's forward,
//     aligned on its position, vertically centred.
#include "engine/graphics/FramePainter.hpp"

#include <vector>

namespace Engine {

class Canvas;
class GameObject;
class World;

class InterfaceCollector {
  public:
    void Collect(const World& world, FramePainter& painter);

  private:
    void CollectTree(const GameObject& object, bool inWorld, FramePainter& painter) const;

    std::vector<const Canvas*> canvases_; // scratch, kept between frames
};

} // namespace Engine
