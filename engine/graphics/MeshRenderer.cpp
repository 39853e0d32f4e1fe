#include "engine/graphics/MeshRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/graphics/GraphicsSystem.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

Mat4 MeshRenderer::MeshToWorld() const {
    std::uint32_t changes = GetTransform().ChangeCount();
    Placement placement{offset, rotation, scale};
    if (cached_ && placement == cachedPlacement_ && changes == cachedChangeCount_) return cachedMeshToWorld_;
    Mat4 local =
        glm::translate(Mat4(1), offset) * glm::mat4_cast(FromEuler(rotation)) * glm::scale(Mat4(1), scale);
    cachedMeshToWorld_ = GetTransform().LocalToWorld() * local;
    cachedPlacement_ = placement;
    cachedChangeCount_ = changes;
    cached_ = true;
    return cachedMeshToWorld_;
}

Color MeshRenderer::DrawnColor() const {
    if (tintAmount <= 0) return {color.r, color.g, color.b, color.a * opacity};
    auto mix = [this](float own, float over) { return own + (over - own) * tintAmount; };
    return {mix(color.r, tint.r), mix(color.g, tint.g), mix(color.b, tint.b), color.a * opacity};
}

void MeshRenderer::SetTint(const Color& value, float amount) {
    tint = value;
    tintAmount = Clamp01(amount);
}

void MeshRenderer::OnEnable() {
    GetWorld().System<GraphicsSystem>().Add(*this);
}

void MeshRenderer::OnDisable() {
    if (GraphicsSystem* graphics = GetWorld().FindSystem<GraphicsSystem>()) graphics->Remove(*this);
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("castShadow", &MeshRenderer::castShadow)
        .Field("offset", &MeshRenderer::offset)
        .Field("rotation", &MeshRenderer::rotation)
        .Field("scale", &MeshRenderer::scale)
        .Operation("SetColor", &MeshRenderer::SetColor);
}

} // namespace Engine
