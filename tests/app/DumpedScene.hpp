#pragma once
// The scene a --dump describes, placed again: every object with its transform,
// so a picture test can ask where an object stood in the last frame, in world
// space and in the picture (through the dumped main camera, or for screen UI
// through its rectangle). Only transforms are rebuilt, no behaviour.
#include "engine/core/World.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/MathUtil.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Camera;
}

namespace TestSupport {

// A box of picture pixels, counted from the top left; right and bottom are outside it.
struct PictureBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Area() const { return right > left && bottom > top ? (right - left) * (bottom - top) : 0; }
};

class DumpedScene {
public:
    struct Object {
        Engine::GameObject* mirror = nullptr; // its transform as dumped
        const nlohmann::json* dump = nullptr;
        bool active = false;   // active in the hierarchy
        std::size_t index = 0; // its place in the dump
    };

    // Reads the dump of a game whose picture was `width` x `height` pixels; Loaded() tells.
    DumpedScene(const std::filesystem::path& dump, int width, int height);
    ~DumpedScene();
    DumpedScene(const DumpedScene&) = delete;
    DumpedScene& operator=(const DumpedScene&) = delete;

    bool Loaded() const { return camera_ != nullptr; }

    // Every object at `path` (pooled copies share one), in the dump's order.
    std::vector<Object> All(std::string_view path) const;
    std::optional<Object> First(std::string_view path) const;
    // Every object that passes `test`, in the dump's order.
    std::vector<Object> Matching(const std::function<bool(const Object&)>& test) const;
    // The objects below `object` whose path ends in "/name".
    std::vector<Object> Below(const Object& object, std::string_view name) const;

    // The fields of the object's first component of `type`, or nullptr.
    static const nlohmann::json* Fields(const Object& object, std::string_view type);
    // The "color" field of that component as a colour.
    static std::optional<Engine::Color> ColourOf(const Object& object, std::string_view type);

    // Where a world point shows in the picture (pixels from the top left); none behind the camera.
    std::optional<Engine::Vec2> PicturePoint(const Engine::Vec3& world) const;
    // The camera's right in the world, to measure how wide something shows.
    Engine::Vec3 CameraRight() const;
    // The size of a UI object's rectangle in its canvas's units.
    Engine::Vec2 UiSize(const Object& object) const;
    // The rectangle of a screen-space UI object (its RectTransform) in the picture.
    PictureBox UiBox(const Object& object) const;

private:
    int width_, height_;
    nlohmann::json dump_;
    std::unique_ptr<Engine::World> world_;
    std::vector<Object> objects_;
    std::vector<std::optional<std::size_t>> parents_; // by index
    Engine::Camera* camera_ = nullptr;
};

// A box of `halfWidth` x `halfHeight` pixels around a point.
PictureBox BoxAround(Engine::Vec2 centre, float halfWidth, float halfHeight);

} // namespace TestSupport
