#pragma once
// The sun of a scene: light along its object's forward direction, in
// `color` x `intensity`, plus an `ambient` light that reaches every surface.
// Round shadows of moving things lie on the ground at `groundHeight`. The
// first enabled light of the world is the one drawn.
#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/MathUtil.hpp"

namespace Engine {

template <class T> class TypeBuilder;

class DirectionalLight : public Behaviour {
public:
    const Color& GetColor() const { return color; }
    float Intensity() const { return intensity; }
    const Color& Ambient() const { return ambient; }
    float GroundHeight() const { return groundHeight; }
    // The direction the light travels in (the object's forward).
    Vec3 Direction() const;

    void SetColor(const Color& value) { color = value; }
    void SetIntensity(float value) { intensity = value; }
    void SetAmbient(const Color& value) { ambient = value; }
    void SetGroundHeight(float value) { groundHeight = value; }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<DirectionalLight>& type);

private:
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    Color ambient{0.42f, 0.45f, 0.52f, 1};
    float groundHeight = 0;
};

} // namespace Engine
