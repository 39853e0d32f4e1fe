#pragma once
// The shapes the renderer can draw. Every mesh is made at start from its
// kind; scene data picks one by name ("Box", "Sphere", ...).
#include <cstddef>
#include <cstdint>

namespace Engine {

enum class MeshKind : std::uint8_t { Box, Sphere, Capsule, Cylinder, Cone, Plane };

inline constexpr std::size_t kMeshKindCount = 6;

} // namespace Engine
