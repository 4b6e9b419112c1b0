// The primitive meshes, built on the CPU once: box, sphere, capsule, cylinder and plane, in the usual
// sizes (unit box, sphere of diameter 1, capsule and cylinder 2 high with radius 0.5 along y, plane 10 x 10
// facing up). Triangles wind so that the cross product of their edges points out of the surface.
#pragma once

#include "engine/math/Vector.h"

#include <cstdint>
#include <vector>

namespace app {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane, Count };

struct MeshVertex {
    engine::Vector3 Position;
    engine::Vector3 Normal;
};

struct MeshData {
    std::vector<MeshVertex> Vertices;
    std::vector<std::uint32_t> Indices;
};

/// Builds the mesh of `kind` (Count is an ArgumentException).
MeshData BuildPrimitiveMesh(MeshKind kind);

} // namespace app
