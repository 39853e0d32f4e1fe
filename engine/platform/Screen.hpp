#pragma once
// The screen the world is shown on (a window, a phone's display, or the size
// a headless run pretends to have), in pixels. The app keeps it current;
// cameras and the user interface read it, and hear when it changes.
#include "engine/core/WorldSystem.hpp"
#include "engine/scene/Event.hpp"

namespace Engine {

class Screen : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    // Sides below 1 (a minimised window) count as 1.
    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Raised after the size changed, with the new width and height.
    Event<int, int> Resized;

private:
    int width_ = 1280;
    int height_ = 720;
};

} // namespace Engine
