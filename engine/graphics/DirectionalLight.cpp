/*
 * Keeps a light listed with the graphics system while it is enabled, and binds its fields to
 * names.
 */
#include "engine/graphics/DirectionalLight.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/graphics/GraphicsSystem.hpp"
#include "engine/scene/TypeBuilder.hpp"

namespace Engine {

Vec3 DirectionalLight::Direction() const { return GetTransform().Forward(); }

// Creates the graphics system if this world has none yet.
void DirectionalLight::OnEnable() { GetWorld().System<GraphicsSystem>().Add(*this); }

void DirectionalLight::OnDisable() {
    // FindSystem, unlike System, never creates one, so disabling a light cannot add a system.
    if (GraphicsSystem* graphics = GetWorld().FindSystem<GraphicsSystem>()) graphics->Remove(*this);
}

void DirectionalLight::Describe(TypeBuilder<DirectionalLight>& type) {
    type.Field("color", &DirectionalLight::color)
        .Field("intensity", &DirectionalLight::intensity)
        .Field("ambient", &DirectionalLight::ambient)
        .Field("groundHeight", &DirectionalLight::groundHeight);
}

} // namespace Engine
