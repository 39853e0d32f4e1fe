#pragma once
// Vertex data of the built-in meshes, flat shaded (one normal per face) for a
// calm low-poly look. Sizes at scale 1, centred on the object:
//   Box       1 x 1 x 1
//   Sphere    diameter 1
//   Capsule   diameter 1, 2 high along Y (hemispheres included)
//   Cylinder  diameter 1, 2 high along Y
//   Cone      base diameter 1 at y = -0.5, tip at y = 0.5
//   Plane     10 x 10 in XZ at y = 0, facing +Y
// They match the default box, sphere and capsule colliders, so a shape and
// its collider line up without extra scaling. Triangles wind so that the
// cross product (b - a) x (c - a) points out of the mesh.
#include "engine/graphics/MeshKind.hpp"
#include "engine/math/MathUtil.hpp"

#include <cstdint>
#include <vector>

namespace Engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices; // three per triangle
    Vec3 boundsMin{0};
    Vec3 boundsMax{0};
};

MeshGeometry BuildMeshGeometry(MeshKind kind);

struct MeshBox {
    Vec3 min{0};
    Vec3 max{0};
};
// The box round a kind's vertices, worked out once.
const MeshBox& MeshBoundsOf(MeshKind kind);

} // namespace Engine
