#pragma once
// Tags the cells of the walkable grid inside its box (around its object's
// position plus `center`, `size` along X and Z; height and rotation are not
// used) with an area, so that agents whose mask leaves that area out never
// walk there and agents whose mask holds only it never leave it (an area of
// the level that its enemies keep to). Cells no volume covers are area 0.
// Where volumes overlap, the one enabled last wins. The volume tags the grid
// when enabled and when the grid is baked; moving it later does nothing.
#include "engine/core/Component.hpp"
#include "engine/math/MathUtil.hpp"

#include <cstdint>

namespace Engine {

template <class T> class TypeBuilder;

class NavMeshAreaVolume final : public Behaviour {
public:
    Vec3 center{0};
    Vec3 size{1};
    std::int32_t area = 1; // 0 to 31

    static void Describe(TypeBuilder<NavMeshAreaVolume>& type);

    // The box's corners with the smallest and the largest x and z, in the world.
    Vec3 Min() const;
    Vec3 Max() const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
