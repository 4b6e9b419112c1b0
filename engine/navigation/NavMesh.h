// A navigation mesh built with Recast from walkable triangles minus obstacle boxes, queried with Detour.
#pragma once

#include "engine/math/Vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

/// Voxel and agent settings the mesh is built with (world units, degrees).
struct NavMeshBuildSettings {
    /// Walkable areas keep this far from walls, ledges and obstacles.
    float AgentRadius = 0.5f;
    float AgentHeight = 2.0f;
    /// Highest step an agent walks up.
    float MaxClimb = 0.4f;
    float MaxSlope = 45.0f;
    /// Horizontal and vertical voxel size.
    float CellSize = 0.2f;
    float CellHeight = 0.1f;
};

/// What a mesh is built from, in world space.
struct NavMeshSource {
    /// Solid geometry whose upward faces (within the slope) are walked on: three vertices per triangle.
    std::vector<Vector3> Triangles;
    /// Boxes, eight corners each, whose footprint is taken out of the walkable area.
    std::vector<std::array<Vector3, 8>> Obstacles;

    /// Adds the twelve triangles of a box given by its eight corners (as from BoxCorners).
    void AddSolidBox(const std::array<Vector3, 8>& corners);
};

/// The eight corners of the box of `size` around `center` in a transform's local space, in world space.
template <class TransformLike>
std::array<Vector3, 8> BoxCorners(const TransformLike& transform, Vector3 center, Vector3 size) {
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        Vector3 local{center.x + size.x * ((i & 1) ? 0.5f : -0.5f),
                      center.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                      center.z + size.z * ((i & 4) ? 0.5f : -0.5f)};
        corners[static_cast<std::size_t>(i)] = transform.TransformPoint(local);
    }
    return corners;
}

/// A point on the mesh and the polygon that holds it.
struct NavMeshPoint {
    std::uint32_t Polygon = 0;
    Vector3 Position{};
};

class NavMesh {
public:
    /// Builds a mesh; nullptr when the source has nothing walkable. A failure of the library raises
    /// InvalidOperationException naming the stage.
    static std::unique_ptr<NavMesh> Build(const NavMeshSource& source, const NavMeshBuildSettings& settings);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    int PolygonCount() const { return _polygonCount; }
    const NavMeshBuildSettings& Settings() const { return _settings; }

    /// The nearest point of the mesh within `halfExtents` of `position`.
    std::optional<NavMeshPoint> FindNearest(Vector3 position, Vector3 halfExtents) const;
    /// The nearest point of the mesh, searching ever wider up to `maxDistance` around `position`.
    std::optional<NavMeshPoint> FindNearestWithin(Vector3 position, float maxDistance) const;

    /// Whether `point` (x, y, z) lies inside `polygon`, seen from above; false for a polygon not in the mesh.
    bool Contains(std::uint32_t polygon, const float* point) const;
    /// The height of `polygon` where it lies flat: every corner of it and of its surface detail at one
    /// height.
    std::optional<float> FlatHeight(std::uint32_t polygon) const;

    // Detour objects for the navigation system.
    dtNavMesh& Mesh() const { return *_mesh; }
    dtNavMeshQuery& Query() const { return *_query; }
    const dtQueryFilter& Filter() const { return *_filter; }

private:
    NavMesh() = default;
    void MeasureOutlines();

    NavMeshBuildSettings _settings;
    int _polygonCount = 0;
    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    std::unique_ptr<dtQueryFilter> _filter;
    // Outline and height of each polygon of the mesh's one tile, for the quick tests.
    struct Outline {
        static constexpr int Most = 6; // corners of a polygon
        float X[Most] = {}, Z[Most] = {};
        int Count = 0;
        float Flat = 0; // NaN where the polygon is not flat
    };
    const Outline* Find(std::uint32_t polygon) const;
    std::vector<Outline> _outlines;
    std::uint32_t _firstPolygon = 0; // the reference of the tile's first polygon
};

} // namespace engine
