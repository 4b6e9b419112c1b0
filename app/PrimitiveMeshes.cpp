#include "app/PrimitiveMeshes.h"

#include "engine/core/Exceptions.h"

#include <algorithm>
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
// A profile point of radius 0 is a pole: one vertex, joined to the next ring by a fan. Segment counts are
// multiples of 4 so that the extents along x and z are reached.
struct ProfilePoint {
    float Radius, Y, NormalRadial, NormalY;
};

constexpr float PoleRadius = 1e-6f;

void AddRevolution(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    // First vertex of each ring (a pole has one vertex, a ring segments + 1 with the seam doubled).
    std::vector<std::uint32_t> first;
    for (const ProfilePoint& p : profile) {
        first.push_back(std::uint32_t(mesh.Vertices.size()));
        if (p.Radius < PoleRadius) {
            mesh.Vertices.push_back({{0, p.Y, 0}, {0, p.NormalY, 0}});
            continue;
        }
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * Pi * float(s) / float(segments);
            const float c = std::cos(a), sn = std::sin(a);
            mesh.Vertices.push_back(
                {{p.Radius * c, p.Y, p.Radius * sn}, {p.NormalRadial * c, p.NormalY, p.NormalRadial * sn}});
        }
    }
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        const bool bottomPole = profile[r].Radius < PoleRadius;
        const bool topPole = profile[r + 1].Radius < PoleRadius;
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
            // Going around with the angle moves from +x towards +z; the next ring is above.
            const std::uint32_t a = first[r] + (bottomPole ? 0 : s), b = first[r] + (bottomPole ? 0 : s + 1);
            const std::uint32_t c = first[r + 1] + (topPole ? 0 : s),
                                d = first[r + 1] + (topPole ? 0 : s + 1);
            if (!bottomPole)
                for (std::uint32_t i : {a, c, b})
                    mesh.Indices.push_back(i);
            if (!topPole)
                for (std::uint32_t i : {b, c, d})
                    mesh.Indices.push_back(i);
        }
    }
}

// A flat disc facing up or down: a fan over the rim's vertices.
void AddDisc(MeshData& mesh, float y, float radius, float normalY, int segments) {
    const auto base = std::uint32_t(mesh.Vertices.size());
    for (int s = 0; s < segments; ++s) {
        const float a = 2 * Pi * float(s) / float(segments);
        mesh.Vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, {0, normalY, 0}});
    }
    for (std::uint32_t s = 1; s + 1 < std::uint32_t(segments); ++s) {
        if (normalY > 0) {
            for (std::uint32_t i : {base, base + s + 1, base + s})
                mesh.Indices.push_back(i);
        } else {
            for (std::uint32_t i : {base, base + s, base + s + 1})
                mesh.Indices.push_back(i);
        }
    }
}

// Half a sphere's profile from its pole to its equator (or back) in `rings` steps, shifted by `yOffset`.
void AddCap(std::vector<ProfilePoint>& profile, float radius, float yOffset, bool top, int rings) {
    for (int r = 0; r <= rings; ++r) {
        const float t = float(r) / float(rings);
        // Bottom cap: from the pole (-90 degrees) up to the equator; top: from the equator to the pole.
        const float lat = top ? t * Pi / 2 : -Pi / 2 + t * Pi / 2;
        const float c = r == (top ? rings : 0) ? 0.0f : std::cos(lat), s = std::sin(lat);
        profile.push_back({radius * c, yOffset + radius * s, c, s});
    }
}

MeshData Sphere(int segments) {
    MeshData mesh;
    std::vector<ProfilePoint> profile;
    // Half as many bands from pole to pole as segments around, so the faces are about square.
    const int rings = std::max(1, segments / 4);
    AddCap(profile, 0.5f, 0, false, rings);
    profile.pop_back();
    AddCap(profile, 0.5f, 0, true, rings);
    AddRevolution(mesh, profile, segments);
    return mesh;
}

MeshData Capsule(int segments) {
    MeshData mesh;
    std::vector<ProfilePoint> profile;
    const int rings = std::max(1, segments / 4);
    AddCap(profile, 0.5f, -0.5f, false, rings);
    AddCap(profile, 0.5f, 0.5f, true, rings);
    AddRevolution(mesh, profile, segments);
    return mesh;
}

MeshData Cylinder(int segments) {
    MeshData mesh;
    AddRevolution(mesh, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, segments);
    AddDisc(mesh, 1, 0.5f, 1, segments);
    AddDisc(mesh, -1, 0.5f, -1, segments);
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

MeshData BuildPrimitiveMesh(engine::PrimitiveMesh kind, std::size_t level) {
    if (level >= DetailLevels)
        throw engine::ArgumentException("BuildPrimitiveMesh: no such level of detail");
    const int segments = RoundSegments[level];
    switch (kind) {
    case engine::PrimitiveMesh::Box:
        return Box();
    case engine::PrimitiveMesh::Sphere:
        return Sphere(segments);
    case engine::PrimitiveMesh::Capsule:
        return Capsule(segments);
    case engine::PrimitiveMesh::Cylinder:
        return Cylinder(segments);
    case engine::PrimitiveMesh::Plane:
        return Plane();
    }
    throw engine::ArgumentException("BuildPrimitiveMesh: no mesh of this kind");
}

std::size_t DetailLevelFor(float radiusPixels, float tolerancePixels) {
    // A regular polygon of n sides inside a circle of radius r strays from it by r (1 - cos(pi / n)).
    static const std::array<float, DetailLevels> strayPerRadius = [] {
        std::array<float, DetailLevels> stray{};
        for (std::size_t level = 0; level < DetailLevels; ++level)
            stray[level] = 1 - std::cos(Pi / float(RoundSegments[level]));
        return stray;
    }();
    for (std::size_t level = 0; level + 1 < DetailLevels; ++level)
        if (radiusPixels * strayPerRadius[level] <= tolerancePixels)
            return level;
    return DetailLevels - 1;
}

} // namespace app
