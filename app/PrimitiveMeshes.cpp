#include "app/PrimitiveMeshes.h"

#include "engine/core/Exceptions.h"

#include <cmath>
#include <numbers>

namespace app {
namespace {

using engine::Vector3;
constexpr float Pi = std::numbers::pi_v<float>;

void AddQuad(MeshData& mesh, Vector3 center, Vector3 u, Vector3 v, Vector3 normal) {
    // Corners center +- u +- v; u x v points along the normal.
    const auto base = std::uint32_t(mesh.Vertices.size());
    mesh.Vertices.push_back({center - u - v, normal});
    mesh.Vertices.push_back({center + u - v, normal});
    mesh.Vertices.push_back({center + u + v, normal});
    mesh.Vertices.push_back({center - u + v, normal});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        mesh.Indices.push_back(base + i);
}

MeshData Box() {
    MeshData mesh;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n{axis == 0 ? sign : 0, axis == 1 ? sign : 0, axis == 2 ? sign : 0};
            Vector3 u{axis == 1 ? 1.0f : 0, axis == 2 ? 1.0f : 0, axis == 0 ? 1.0f : 0};
            Vector3 v = Vector3::Cross(n, u);
            // u x v = u x (n x u) = n for unit, perpendicular u and n.
            AddQuad(mesh, n * h, u * h, v * h, n);
        }
    return mesh;
}

// A surface of revolution around y: rings from bottom to top, each ring a (radius, y, normal) profile point.
// Segment counts are multiples of 4 so that the extents along x and z are reached. They are kept low: the
// software renderer's cost grows with the vertices of every customer's parts.
struct ProfilePoint {
    float Radius, Y, NormalRadial, NormalY;
};

void AddRevolution(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = std::uint32_t(mesh.Vertices.size());
    for (const ProfilePoint& p : profile)
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * Pi * float(s) / float(segments);
            const float c = std::cos(a), sn = std::sin(a);
            mesh.Vertices.push_back(
                {{p.Radius * c, p.Y, p.Radius * sn}, {p.NormalRadial * c, p.NormalY, p.NormalRadial * sn}});
        }
    const auto row = std::uint32_t(segments + 1);
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
            const std::uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
            // Going around with the angle moves from +x towards +z; the next ring is above.
            for (std::uint32_t i : {a, c, b, b, c, d})
                mesh.Indices.push_back(i);
        }
}

void AddDisc(MeshData& mesh, float y, float radius, float normalY, int segments) {
    const auto center = std::uint32_t(mesh.Vertices.size());
    mesh.Vertices.push_back({{0, y, 0}, {0, normalY, 0}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * Pi * float(s) / float(segments);
        mesh.Vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, {0, normalY, 0}});
    }
    for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
        const std::uint32_t a = center + 1 + s, b = a + 1;
        if (normalY > 0) {
            for (std::uint32_t i : {center, b, a})
                mesh.Indices.push_back(i);
        } else {
            for (std::uint32_t i : {center, a, b})
                mesh.Indices.push_back(i);
        }
    }
}

// Half a sphere's profile from its equator (or pole) in `rings` steps, shifted by `yOffset`.
void AddCap(std::vector<ProfilePoint>& profile, float radius, float yOffset, bool top, int rings) {
    for (int r = 0; r <= rings; ++r) {
        const float t = float(r) / float(rings);
        // Bottom cap: from the pole (-90 degrees) up to the equator; top: from the equator to the pole.
        const float lat = top ? t * Pi / 2 : -Pi / 2 + t * Pi / 2;
        const float c = std::cos(lat), s = std::sin(lat);
        profile.push_back({radius * c, yOffset + radius * s, c, s});
    }
}

MeshData Sphere() {
    MeshData mesh;
    std::vector<ProfilePoint> profile;
    AddCap(profile, 0.5f, 0, false, 5);
    profile.pop_back();
    AddCap(profile, 0.5f, 0, true, 5);
    AddRevolution(mesh, profile, 16);
    return mesh;
}

MeshData Capsule() {
    MeshData mesh;
    std::vector<ProfilePoint> profile;
    AddCap(profile, 0.5f, -0.5f, false, 3);
    AddCap(profile, 0.5f, 0.5f, true, 3);
    AddRevolution(mesh, profile, 12);
    return mesh;
}

MeshData Cylinder() {
    MeshData mesh;
    AddRevolution(mesh, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, 16);
    AddDisc(mesh, 1, 0.5f, 1, 16);
    AddDisc(mesh, -1, 0.5f, -1, 16);
    return mesh;
}

MeshData Plane() {
    MeshData mesh;
    // u = +z, v = +x: u x v = +y.
    AddQuad(mesh, {}, {0, 0, 5}, {5, 0, 0}, {0, 1, 0});
    return mesh;
}

} // namespace

MeshData BuildQuadMesh() {
    MeshData mesh;
    // u = +y, v = +x: u x v = -z.
    AddQuad(mesh, {}, {0, 0.5f, 0}, {0.5f, 0, 0}, {0, 0, -1});
    return mesh;
}

MeshData BuildPrimitiveMesh(engine::PrimitiveMesh kind) {
    switch (kind) {
    case engine::PrimitiveMesh::Box:
        return Box();
    case engine::PrimitiveMesh::Sphere:
        return Sphere();
    case engine::PrimitiveMesh::Capsule:
        return Capsule();
    case engine::PrimitiveMesh::Cylinder:
        return Cylinder();
    case engine::PrimitiveMesh::Plane:
        return Plane();
    }
    throw engine::ArgumentException("BuildPrimitiveMesh: no mesh of this kind");
}

} // namespace app
