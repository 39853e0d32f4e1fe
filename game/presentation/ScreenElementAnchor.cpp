/*
 * Every LateUpdate turns the element's pixel into a world point of the main camera and moves the
 * object there.
 */
#include "game/presentation/ScreenElementAnchor.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/RectTransform.hpp"

void ScreenElementAnchor::Describe(Engine::TypeBuilder<ScreenElementAnchor>& type) {
    type.Field("element", &ScreenElementAnchor::element).Field("depth", &ScreenElementAnchor::depth);
}

void ScreenElementAnchor::LateUpdate() {
    Engine::Camera* camera = Engine::Camera::Main(GetWorld());
    // Without an element or a main camera the object stays where it was.
    if (!element || !camera) return;
    // An overlay canvas's elements stand at their screen pixels.
    Engine::Vec3 pixel = element->WorldPosition();
    // The element's own z is dropped in favour of `depth`.
    GetTransform().SetPosition(camera->ScreenToWorldPoint({pixel.x, pixel.y, depth}));
}
