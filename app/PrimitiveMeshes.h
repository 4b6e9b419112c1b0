// The primitive meshes, built on the CPU once: box, sphere, capsule, cylinder and plane, in the usual
// sizes (unit box, sphere of diameter 1, capsule and cylinder 2 high with radius 0.5 along y, plane 10 x 10
// facing up). Triangles wind so that the cross product of their edges points out of the surface.
#pragma once

#include "engine/math/Vector.h"
#include "engine/render/PrimitiveMesh.h"

#include <cstdint>
#include <vector>

namespace app {

struct MeshVertex {
    engine::Vector3 Position;
    engine::Vector3 Normal;
};

struct MeshData {
    std::vector<MeshVertex> Vertices;
    std::vector<std::uint32_t> Indices;
};

/// Builds the mesh of `kind` (a value outside the enumeration is an ArgumentException).
MeshData BuildPrimitiveMesh(engine::PrimitiveMesh kind);
/// A unit quad in the x-y plane facing -z (towards a camera looking along +z): the sprites' mesh.
MeshData BuildQuadMesh();

} // namespace app
