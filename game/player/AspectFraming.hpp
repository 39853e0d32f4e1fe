#pragma once
// Frames the play area for the screen's shape. A wide screen (a phone held
// sideways, a desktop window) and a tall one (a phone held upright) each get
// their own camera height and distance behind the hero, pitch and vertical
// field of view; screens in between blend the two by their aspect. Without
// this a tall screen keeps the wide view's distance and only widens its
// field of view: a quarter of sky and far map above, the ground behind the
// hero below, and the hero small in the middle. It sets the CameraMove and
// the Camera on its own object, after every frame's updates, and places the
// camera at once, so a turned phone or a resized window is framed from its
// first frame.
#include "engine/core/Component.hpp"

namespace Engine {
class Camera;
template <class T> class TypeBuilder;
} // namespace Engine

namespace Player {

class CameraMove;

struct CameraFrame {
    float aspect = 16.0f / 9.0f; // width / height at which this frame holds fully
    float height = 10;           // above the hero
    float back = 8;              // behind the hero, towards -z
    float pitch = 44;            // degrees down from level
    float fieldOfView = 55;      // vertical, degrees

    static void Describe(Engine::TypeBuilder<CameraFrame>& type);
};

class AspectFraming : public Engine::Behaviour {
public:
    // Fields: wide, tall.
    static void Describe(Engine::TypeBuilder<AspectFraming>& type);

    // The frame for a screen of `aspect` (width / height): `wide` at its aspect
    // or wider, `tall` at its aspect or narrower, a linear blend in between.
    static CameraFrame Blend(const CameraFrame& wide, const CameraFrame& tall, float aspect);

    void Start() override;
    void LateUpdate() override;

    CameraFrame wide;
    CameraFrame tall{9.0f / 16.0f, 14.5f, 7.5f, 57, 80};

private:
    void Apply();

    float appliedAspect_ = 0; // the aspect last framed (0: none yet)
};

} // namespace Player
