/*
 * Builds the geometry of each mesh kind and checks it as a solid: its bounds, the direction its
 * triangles face and, for closed shapes, whether the surface is watertight. One table of cases
 * feeds two parameterised suites, the second of which takes just the closed kinds. The checks work
 * on corner positions looked up through the index list.
 */
#include "engine/graphics/MeshGeometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

using namespace Engine;

namespace {

struct MeshCase {
    MeshKind kind;
    const char* name;
    Vec3 boundsMin;
    Vec3 boundsMax;
    bool closed;
};

const MeshCase kMeshes[] = {
    {MeshKind::Box, "Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Sphere, "Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Capsule, "Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {MeshKind::Cylinder, "Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {MeshKind::Cone, "Cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Plane, "Plane", {-5, 0, -5}, {5, 0, 5}, false}, // the only open one, kept last
};

class MeshGeometryTest : public ::testing::TestWithParam<MeshCase> {};

// Indices come in threes, so triangle 2, corner 1 is index 7. The caller must keep the triangle in
// range, as nothing is checked here.
Vec3 Corner(const MeshGeometry& mesh, std::size_t triangle, int corner) {
    return mesh.vertices[mesh.indices[triangle * 3 + corner]].position;
}

TEST_P(MeshGeometryTest, FillsItsDocumentedBoundsCentredOnTheObject) {
    MeshGeometry mesh = BuildMeshGeometry(GetParam().kind);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh.boundsMin[axis], GetParam().boundsMin[axis], 1e-5f) << "axis " << axis;
        EXPECT_NEAR(mesh.boundsMax[axis], GetParam().boundsMax[axis], 1e-5f) << "axis " << axis;
    }
}

TEST_P(MeshGeometryTest, EveryFaceIsFlatAndFacesOutward) {
    MeshGeometry mesh = BuildMeshGeometry(GetParam().kind);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Stops at an index outside the vertex list before Corner uses it to read one.
    for (std::uint16_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
    for (std::size_t t = 0; t < mesh.indices.size() / 3; ++t) {
        Vec3 a = Corner(mesh, t, 0), b = Corner(mesh, t, 1), c = Corner(mesh, t, 2);
        // Points to the side from which a, b, c run counter-clockwise. A triangle without area
        // gives NaN here, which fails the comparison below, so degenerate triangles are caught
        // too.
        Vec3 winding = glm::normalize(glm::cross(b - a, c - a));
        Vec3 centroid = (a + b + c) / 3.0f;
        for (int corner = 0; corner < 3; ++corner) {
            const Vec3& normal = mesh.vertices[mesh.indices[t * 3 + corner]].normal;
            ASSERT_NEAR(glm::length(normal), 1, 1e-4f);
            // 0.999 allows about 2.5 degrees. Normals smoothed across neighbouring faces would
            // miss that, so faces at an angle cannot share vertices.
            ASSERT_GT(glm::dot(normal, winding), 0.999f) << "triangle " << t << " winds against its normal";
        }
        // Every shape is convex about its centre, so outward means away from it.
        if (GetParam().closed) ASSERT_GT(glm::dot(centroid, winding), 0) << "triangle " << t << " faces inward";
        else ASSERT_GT(winding.y, 0.999f);
    }
}

// A closed mesh has each edge in exactly two triangles, walked once each way.
using ClosedMeshTest = MeshGeometryTest;

TEST_P(ClosedMeshTest, HasNoHolesOrFlippedFaces) {
    ASSERT_TRUE(GetParam().closed);
    MeshGeometry mesh = BuildMeshGeometry(GetParam().kind);
    // Flat faces carry their own copies of a corner, so edges are matched by position and not by
    // index. Rounding to steps of 0.00001 lets copies with tiny float differences meet: 0.5
    // becomes 50000.
    auto key = [](const Vec3& p) {
        return std::make_tuple(std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f));
    };
    using Key = decltype(key(Vec3(0)));
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t t = 0; t < mesh.indices.size() / 3; ++t)
        for (int corner = 0; corner < 3; ++corner)
            ++edges[{key(Corner(mesh, t, corner)), key(Corner(mesh, t, (corner + 1) % 3))}];
    // One walk in each direction means two triangles that agree on which side is out. A hole
    // leaves an edge with no reverse, and a flipped face walks its edges the same way as its
    // neighbours.
    for (const auto& [edge, count] : edges) {
        ASSERT_EQ(count, 1) << "an edge is walked twice the same way";
        auto reverse = edges.find({edge.second, edge.first});
        ASSERT_NE(reverse, edges.end()) << "an edge borders only one face";
    }
}

// Names each case after its shape in the test report. GoogleTest wants these names unique and made
// of letters, digits or underscores.
std::string NameOf(const ::testing::TestParamInfo<MeshCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(EachKind, MeshGeometryTest, ::testing::ValuesIn(kMeshes), NameOf);
// The end of the range is exclusive, so this takes entries 0 to 4 and leaves out the plane at 5.
// Another closed shape has to go before the plane, and the 5 must grow with it.
INSTANTIATE_TEST_SUITE_P(EachClosedKind, ClosedMeshTest, ::testing::ValuesIn(kMeshes, kMeshes + 5), NameOf);

} // namespace
