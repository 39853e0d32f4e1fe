#include "engine/graphics/MeshGeometry.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace Engine {

namespace {

constexpr int kSegments = 16;        // around the Y axis
constexpr int kSphereRings = 8;      // from pole to pole
constexpr int kCapsuleCapRings = 4;  // per hemisphere
constexpr float kPoleRadius = 1e-6f; // a profile point this close to the axis is a pole

// A point of a profile that is turned about the Y axis.
struct ProfilePoint {
    float radius;
    float y;
};

class GeometryWriter {
public:
    explicit GeometryWriter(MeshGeometry& geometry) : geometry_(geometry) {}

    // A flat triangle; degenerate ones (at the poles) are dropped.
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
        Vec3 cross = glm::cross(b - a, c - a);
        if (glm::length(cross) < 1e-7f) return;
        Vec3 normal = glm::normalize(cross);
        auto first = static_cast<std::uint16_t>(geometry_.vertices.size());
        for (const Vec3& corner : {a, b, c}) geometry_.vertices.push_back({corner, normal});
        for (int i = 0; i < 3; ++i) geometry_.indices.push_back(static_cast<std::uint16_t>(first + i));
    }

    // A flat quad with corners in order around it, turned to face `outward`.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& outward) {
        if (glm::dot(glm::cross(b - a, c - a), outward) < 0) std::swap(b, d);
        auto first = static_cast<std::uint16_t>(geometry_.vertices.size());
        for (const Vec3& corner : {a, b, c, d}) geometry_.vertices.push_back({corner, outward});
        for (int i : {0, 1, 2, 0, 2, 3}) geometry_.indices.push_back(static_cast<std::uint16_t>(first + i));
    }

    // Turns a profile, listed from bottom to top, about the Y axis. Each band
    // between two profile points is a ring of flat quads (triangles at a pole).
    void Revolve(std::span<const ProfilePoint> profile) {
        for (std::size_t p = 0; p + 1 < profile.size(); ++p) {
            for (int s = 0; s < kSegments; ++s) {
                Vec3 a = At(profile[p], s), b = At(profile[p], s + 1);
                Vec3 c = At(profile[p + 1], s + 1), d = At(profile[p + 1], s);
                if (profile[p].radius < kPoleRadius) Triangle(a, d, c);
                else if (profile[p + 1].radius < kPoleRadius) Triangle(a, c, b);
                else Quad(a, d, c, b, glm::normalize(glm::cross(d - a, c - a)));
            }
        }
    }

    void FinishBounds() {
        if (geometry_.vertices.empty()) return;
        geometry_.boundsMin = geometry_.boundsMax = geometry_.vertices.front().position;
        for (const MeshVertex& vertex : geometry_.vertices) {
            geometry_.boundsMin = glm::min(geometry_.boundsMin, vertex.position);
            geometry_.boundsMax = glm::max(geometry_.boundsMax, vertex.position);
        }
    }

private:
    static Vec3 At(const ProfilePoint& point, int segment) {
        float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(segment % kSegments) / kSegments;
        return {point.radius * std::cos(angle), point.y, point.radius * std::sin(angle)};
    }

    MeshGeometry& geometry_;
};

void AddBox(GeometryWriter& out) {
    const std::array<Vec3, 3> axes{Vectors::Right, Vectors::Up, Vectors::Forward};
    for (int axis = 0; axis < 3; ++axis) {
        const Vec3& u = axes[(axis + 1) % 3];
        const Vec3& v = axes[(axis + 2) % 3];
        for (float side : {-1.0f, 1.0f}) {
            Vec3 centre = axes[axis] * (0.5f * side);
            out.Quad(centre - 0.5f * u - 0.5f * v, centre + 0.5f * u - 0.5f * v, centre + 0.5f * u + 0.5f * v,
                     centre - 0.5f * u + 0.5f * v, axes[axis] * side);
        }
    }
}

// A quarter circle of `rings` steps from the side (radius 0.5) to the pole, about height `centre`.
void AddHemisphere(std::vector<ProfilePoint>& profile, float centre, float direction, int rings, bool towardsPole) {
    for (int i = 0; i <= rings; ++i) {
        int step = towardsPole ? i : rings - i;
        float angle = 0.5f * std::numbers::pi_v<float> * static_cast<float>(step) / static_cast<float>(rings);
        profile.push_back({0.5f * std::cos(angle), centre + direction * 0.5f * std::sin(angle)});
    }
}

void AddSphere(GeometryWriter& out) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= kSphereRings; ++i) {
        float angle = std::numbers::pi_v<float> * static_cast<float>(i) / kSphereRings;
        profile.push_back({0.5f * std::sin(angle), -0.5f * std::cos(angle)});
    }
    out.Revolve(profile);
}

void AddCapsule(GeometryWriter& out) {
    std::vector<ProfilePoint> profile;
    AddHemisphere(profile, -0.5f, -1, kCapsuleCapRings, false); // bottom pole up to the side
    AddHemisphere(profile, 0.5f, 1, kCapsuleCapRings, true);    // side up to the top pole
    out.Revolve(profile);
}

void AddCylinder(GeometryWriter& out) {
    const ProfilePoint profile[] = {{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}};
    out.Revolve(profile);
}

void AddCone(GeometryWriter& out) {
    const ProfilePoint profile[] = {{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}};
    out.Revolve(profile);
}

void AddPlane(GeometryWriter& out) { out.Quad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, Vectors::Up); }

} // namespace

MeshGeometry BuildMeshGeometry(MeshKind kind) {
    MeshGeometry geometry;
    GeometryWriter writer(geometry);
    switch (kind) {
    case MeshKind::Box: AddBox(writer); break;
    case MeshKind::Sphere: AddSphere(writer); break;
    case MeshKind::Capsule: AddCapsule(writer); break;
    case MeshKind::Cylinder: AddCylinder(writer); break;
    case MeshKind::Cone: AddCone(writer); break;
    case MeshKind::Plane: AddPlane(writer); break;
    }
    writer.FinishBounds();
    return geometry;
}

const MeshBox& MeshBoundsOf(MeshKind kind) {
    static const std::array<MeshBox, kMeshKindCount> boxes = [] {
        std::array<MeshBox, kMeshKindCount> made;
        for (std::size_t i = 0; i < kMeshKindCount; ++i) {
            MeshGeometry geometry = BuildMeshGeometry(static_cast<MeshKind>(i));
            made[i] = {geometry.boundsMin, geometry.boundsMax};
        }
        return made;
    }();
    return boxes[static_cast<std::size_t>(kind)];
}

} // namespace Engine
