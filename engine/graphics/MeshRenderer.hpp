#pragma once
// Draws one of the built-in meshes on its object in a flat colour, lit by the
// scene's directional light; its alpha, times the opacity, makes it
// translucent (scenery faded out of the camera's way). The mesh
// sits at `offset` from the object, turned by `rotation` (Euler degrees) and
// sized by `scale`, all in the object's local space, so that one object can
// carry a shape that does not fill its transform (a roof on a hut, a blade on
// a handle). With `castShadow` a round shadow lies on the ground under it;
// scene data sets it on the hero, on things that move (enemies, carried
// chests) and on solid round props (tents, huts, tree crowns).
// A tint lays another colour over the mesh's own for a moment (a flash on a
// hit): the mesh is drawn `amount` of the way from its colour to the tint's,
// while its own colour stays untouched, so clearing the tint restores it
// exactly, whatever changed the colour meanwhile.
#include "engine/core/Component.hpp"
#include "engine/graphics/MeshKind.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/MathUtil.hpp"

#include <cstdint>

namespace Engine {

template <class T> class TypeBuilder;

// Where a renderer's mesh is drawn in the world.
struct MeshPlacement {
    Mat4 meshToWorld{1};
    glm::mat3 normalToWorld{1}; // inverse transpose of meshToWorld's upper 3 x 3
    Vec3 boundsMin{0};          // the world box of the mesh
    Vec3 boundsMax{0};
    bool drawable = false; // false for a mesh squashed flat on some axis: it shows nothing and has no normals
};

class MeshRenderer : public Behaviour {
public:
    MeshKind Mesh() const { return mesh; }
    const Color& GetColor() const { return color; }
    bool CastShadow() const { return castShadow; }
    const Vec3& Offset() const { return offset; }
    const Vec3& Rotation() const { return rotation; }
    const Vec3& Scale() const { return scale; }
    // The colour it is drawn in: its own, or mixed towards the tint.
    Color DrawnColor() const;
    float TintAmount() const { return tintAmount; }
    // How opaque it is drawn, 0..1, over its colour's alpha (1: as its colour says).
    float Opacity() const { return opacity; }

    // The placement's fields are private so that every change passes a
    // setter, which drops the kept placement: an unchanged renderer then
    // costs one counter compare a frame.
    void SetMesh(MeshKind kind) { Replace(mesh, kind); }
    void SetColor(const Color& value) { color = value; }
    void SetCastShadow(bool value) { castShadow = value; }
    void SetOffset(const Vec3& value) { Replace(offset, value); }
    void SetRotation(const Vec3& degrees) { Replace(rotation, degrees); }
    void SetScale(const Vec3& value) { Replace(scale, value); }
    // `amount` is clamped to 0..1; 0 is no tint. The tint's alpha is not used.
    void SetTint(const Color& value, float amount);
    void ClearTint() { tintAmount = 0; }
    // Run time only, like the tint; clamped to 0..1.
    void SetOpacity(float value) { opacity = Clamp01(value); }

    // Local space of the mesh to world space: the object's placement, then
    // offset, rotation and scale. Kept, with the rest of the placement, until
    // the object moves or the fields change.
    Mat4 MeshToWorld() const { return WorldPlacement().meshToWorld; }
    const MeshPlacement& WorldPlacement() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<MeshRenderer>& type);

private:
    template <class T> void Replace(T& field, const T& value) {
        field = value;
        cached_ = false;
    }

    MeshKind mesh = MeshKind::Box;
    Color color{0.8f, 0.8f, 0.8f, 1};
    bool castShadow = false;
    Vec3 offset{0};
    Vec3 rotation{0};
    Vec3 scale{1};
    Color tint{1, 1, 1, 1}; // run-time only, never scene data
    float tintAmount = 0;
    float opacity = 1; // run-time only, never scene data

    mutable std::uint32_t cachedChangeCount_ = 0;
    mutable bool cached_ = false;
    mutable MeshPlacement cachedWorld_;
};

} // namespace Engine
