// The primitive meshes, built on the CPU once: box, sphere, capsule, cylinder and plane, in the usual
// sizes (unit box, sphere of diameter 1, capsule and cylinder 2 high with radius 0.5 along y, plane 10 x 10
// facing up). Triangles wind so that the cross product of their edges points out of the surface.
//
// The round ones come in levels of detail, from 4 to 16 segments around their axis: the software renderer's
// cost grows with every vertex, and a part a few pixels wide on screen looks the same with far fewer.
#pragma once

#include "engine/math/Vector.h"
#include "engine/render/PrimitiveMesh.h"

#include <array>
#include <cstddef>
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

/// Segments around the axis of the round meshes at each level of detail, coarsest first.
inline constexpr std::array<int, 4> RoundSegments = {4, 8, 12, 16};
inline constexpr std::size_t DetailLevels = RoundSegments.size();

/// True for the round meshes (sphere, capsule, cylinder), which have levels of detail; box and plane are the
/// same at every level.
constexpr bool HasDetailLevels(engine::PrimitiveMesh kind) {
    return kind == engine::PrimitiveMesh::Sphere || kind == engine::PrimitiveMesh::Capsule ||
           kind == engine::PrimitiveMesh::Cylinder;
}

/// Builds the mesh of `kind` at a level of detail (0 the coarsest; see HasDetailLevels). A kind outside the
/// enumeration, or a level from DetailLevels on, is an ArgumentException.
MeshData BuildPrimitiveMesh(engine::PrimitiveMesh kind, std::size_t level = DetailLevels - 1);
/// The coarsest level whose outline of a circle `radiusPixels` wide on screen stays within
/// `tolerancePixels` of the true circle.
std::size_t DetailLevelFor(float radiusPixels, float tolerancePixels);
/// A unit quad in the x-y plane facing -z (towards a camera looking along +z): the sprites' mesh.
MeshData BuildQuadMesh();

} // namespace app
