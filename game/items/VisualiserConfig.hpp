#pragma once
// The grid of the carried-item pile: how many copies per row and rows per
// layer, the cell size, the random jitter, the copies' angles, and how many
// copies the pile shows at most (the hero may carry more than it shows).
#include "engine/math/MathUtil.hpp"
#include "engine/scene/Asset.hpp"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Items {

class VisualiserConfig : public Engine::Asset {
public:
    // Copies per row along local x, and rows along local z, per layer.
    glm::ivec2 Grig() const { return {_Grid[0], _Grid[1]}; }
    Engine::Vec3 ItemGridSize() const { return _ItemGridSize; }
    Engine::Vec3 MinOffset() const { return _MinOffset; } // jitter bounds, in cells
    Engine::Vec3 MaxOffset() const { return _MaxOffset; }
    Engine::Vec3 Rotation() const { return _Rotation; } // local Euler angles of every copy
    bool RandomMirror() const { return _RandomMirror; } // negate the angles with a chance of one half
    int MaxShown() const { return _MaxShown >= 1 ? _MaxShown : 1; }

    // A grid or a MaxShown below 1 is reported here (and counts as 1).
    void OnEnable() override;

    static void Describe(Engine::TypeBuilder<VisualiserConfig>& type);

private:
    std::array<std::int32_t, 2> _Grid{0, 0};
    Engine::Vec3 _ItemGridSize{0};
    Engine::Vec3 _MinOffset{0};
    Engine::Vec3 _MaxOffset{0};
    Engine::Vec3 _Rotation{0};
    bool _RandomMirror = false;
    std::int32_t _MaxShown = 40;
};

} // namespace Items
