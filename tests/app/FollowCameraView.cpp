/*
 * Finds the first root of the camp scene that has both a CameraMove and a Camera component,
 * rebuilds that camera in a throwaway world with the requested screen size, and projects a point
 * above the origin through it. Lens, offset and rotation come from the scene's JSON, with
 * fallbacks for absent keys. An AspectFraming component, where present, then replaces the field of
 * view, the pitch and the place, so it is applied after the plain values and before the transform
 * is set.
 */
#include "tests/app/FollowCameraView.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Screen.hpp"
#include "game/player/AspectFraming.hpp"
#include "tests/app/CampSceneText.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace TestSupport {

namespace {

// The first component of the type wins. The pointer leads into `object`, so it is good only while
// that JSON lives.
const nlohmann::json* Component(const nlohmann::json& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (const nlohmann::json& component : object["components"])
        if (component.value("type", "") == type) return &component;
    return nullptr;
}

// Expects an array of at least three numbers; the length is not checked here.
Engine::Vec3 Vector(const nlohmann::json& value) {
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

} // namespace

std::optional<Engine::Vec2> HeroPointOnScreen(int width, int height, float aboveHero) {
    for (const nlohmann::json& object : CampSceneRoots()) {
        const nlohmann::json* follow = Component(object, "CameraMove");
        const nlohmann::json* lens = Component(object, "Camera");
        if (!follow || !lens) continue;
        const nlohmann::json& offset = (*follow)["fields"];
        const nlohmann::json& fields = (*lens)["fields"];
        Engine::World world;
        world.CreateScene("View");
        world.System<Engine::Screen>().SetSize(width, height);
        Engine::GameObject& cameraObject = world.CreateGameObject("Camera");
        Engine::Camera& camera = cameraObject.AddComponent<Engine::Camera>();
        camera.SetFieldOfView(fields.value("fieldOfView", 60.0f));
        camera.SetMinimumHorizontalFieldOfView(fields.value("minimumHorizontalFieldOfView", 0.0f));
        // The hero stands at the origin; the camera keeps its offset from it and its own rotation,
        // both as the framing for the screen's shape sets them where the camera has one.
        Engine::Vec3 rotation = Vector(object["transform"].value("rotation", nlohmann::json::array({0, 0, 0})));
        Engine::Vec3 place{0, offset.value("yPositions", 3.5f), offset.value("zPositions", -4.0f)};
        if (const nlohmann::json* framing = Component(object, "AspectFraming")) {
            auto frame = [](const nlohmann::json& f) {
                return Player::CameraFrame{f.value("aspect", 1.0f), f.value("height", 0.0f), f.value("back", 0.0f),
                                           f.value("pitch", 0.0f), f.value("fieldOfView", 60.0f)};
            };
            Player::CameraFrame chosen = Player::AspectFraming::Blend(
                frame((*framing)["fields"]["wide"]), frame((*framing)["fields"]["tall"]), camera.Aspect());
            camera.SetFieldOfView(chosen.fieldOfView);
            rotation.x = chosen.pitch;
            // `back` counts away from the hero, so a back of 4 puts the camera at z = -4, the side
            // the fallback zPositions is on.
            place = {0, chosen.height, -chosen.back};
        }
        cameraObject.GetTransform().SetPositionAndRotation(place, Engine::FromEuler(rotation));
        Engine::Vec3 screen = camera.WorldToScreenPoint({0, aboveHero, 0});
        // The projection counts y from the bottom edge, the result from the top: at a height of
        // 720, a y of 500 becomes 220.
        return Engine::Vec2(screen.x, static_cast<float>(height) - screen.y);
    }
    return std::nullopt;
}

} // namespace TestSupport
