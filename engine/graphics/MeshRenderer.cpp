/*
 * Works out where a mesh stands in the world and the colour it is drawn in. The placement is
 * computed on demand and kept until the transform's change count moves or a setter drops it, while
 * the colour is mixed afresh at each call. Enabling and disabling the component moves it in and
 * out of the graphics system.
 */
#include "engine/graphics/MeshRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/graphics/GraphicsSystem.hpp"
#include "engine/graphics/MeshGeometry.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <limits>

namespace Engine {

const MeshPlacement& MeshRenderer::WorldPlacement() const {
    std::uint32_t changes = GetTransform().ChangeCount();
    if (cached_ && changes == cachedChangeCount_) return cachedWorld_;
    Mat4 local = glm::translate(Mat4(1), offset) * glm::mat4_cast(FromEuler(rotation)) * glm::scale(Mat4(1), scale);
    MeshPlacement& world = cachedWorld_;
    world.meshToWorld = GetTransform().LocalToWorld() * local;
    const glm::mat3 linear(world.meshToWorld);
    // Near zero the matrix has no usable inverse, so the normals fall back to the identity; a
    // uniform world scale of 0.001 gives 1e-9 and still draws.
    world.drawable = std::abs(glm::determinant(linear)) >= 1e-12f;
    world.normalToWorld = world.drawable ? glm::transpose(glm::inverse(linear)) : glm::mat3(1);
    // The world box of the mesh's eight corners.
    const MeshBox& box = MeshBoundsOf(mesh);
    world.boundsMin = Vec3(std::numeric_limits<float>::max());
    world.boundsMax = Vec3(-std::numeric_limits<float>::max());
    // Bits 0, 1 and 2 pick max over min for x, y and z: corner 5 is (max, min, max).
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 point((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                   (corner & 4) ? box.max.z : box.min.z);
        Vec3 placed = Vec3(world.meshToWorld * Vec4(point, 1));
        world.boundsMin = glm::min(world.boundsMin, placed);
        world.boundsMax = glm::max(world.boundsMax, placed);
    }
    cachedChangeCount_ = changes;
    cached_ = true;
    return cachedWorld_;
}

Color MeshRenderer::DrawnColor() const {
    if (tintAmount <= 0) return {color.r, color.g, color.b, color.a * opacity};
    // An own 0.8 under a tint of 1 at amount 0.5 gives 0.9.
    auto mix = [this](float own, float over) { return own + (over - own) * tintAmount; };
    return {mix(color.r, tint.r), mix(color.g, tint.g), mix(color.b, tint.b), color.a * opacity};
}

void MeshRenderer::SetTint(const Color& value, float amount) {
    tint = value;
    tintAmount = Clamp01(amount);
}

void MeshRenderer::OnEnable() { GetWorld().System<GraphicsSystem>().Add(*this); }

void MeshRenderer::OnDisable() {
    // Without a graphics system there is no list to leave.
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
