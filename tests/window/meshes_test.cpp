// The primitive meshes.
#include "app/PrimitiveMeshes.h"
#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::PrimitiveMesh;
using engine::Vector3;

// Min and Max are the wanted corners of the bounding box in the mesh's own space.
struct MeshCase {
    PrimitiveMesh Kind;
    const char* Name;
    Vector3 Min, Max;
};

const MeshCase meshCases[] = {
    {PrimitiveMesh::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveMesh::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveMesh::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {PrimitiveMesh::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {PrimitiveMesh::Plane, "plane", {-5, 0, -5}, {5, 0, 5}},
};

TEST(PrimitiveMeshes, SizesNormalsAndWindingFaceOutwards) {
    for (const MeshCase& c : meshCases) {
        SCOPED_TRACE(c.Name);
        const app::MeshData mesh = app::BuildPrimitiveMesh(c.Kind);
        ASSERT_FALSE(mesh.Indices.empty());
        ASSERT_EQ(mesh.Indices.size() % 3, 0u);
        // Starts inverted, so the first vertex replaces both corners.
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const app::MeshVertex& v : mesh.Vertices) {
            EXPECT_NEAR(v.Normal.Magnitude(), 1.0f, 1e-4f);
            lo = {std::min(lo.x, v.Position.x), std::min(lo.y, v.Position.y), std::min(lo.z, v.Position.z)};
            hi = {std::max(hi.x, v.Position.x), std::max(hi.y, v.Position.y), std::max(hi.z, v.Position.z)};
        }
        for (int axis : {0, 1, 2}) {
            auto get = [&](Vector3 v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
            EXPECT_NEAR(get(lo), get(c.Min), 1e-4f);
            EXPECT_NEAR(get(hi), get(c.Max), 1e-4f);
        }
        int wrong = 0, degenerate = 0;
        for (std::size_t i = 0; i < mesh.Indices.size(); i += 3) {
            // The at call turns an index past the vertices into an exception instead of a stray
            // read.
            const auto& a = mesh.Vertices.at(mesh.Indices[i]);
            const auto& b = mesh.Vertices.at(mesh.Indices[i + 1]);
            const auto& d = mesh.Vertices.at(mesh.Indices[i + 2]);
            // The cross product's direction follows the order of the three corners, so it shows
            // which way the triangle is wound.
            const Vector3 n = Vector3::Cross(b.Position - a.Position, d.Position - a.Position);
            // A triangle without area has no usable direction; its dot product near zero could be
            // counted as wrong.
            if (n.SqrMagnitude() < 1e-12f) {
                ++degenerate; // the poles of the round meshes
                continue;
            }
            // The winding must agree with the summed vertex normals, or the face would point
            // inwards.
            if (Vector3::Dot(n, a.Normal + b.Normal + d.Normal) <= 0)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        // Limits the skipped triangles to a quarter, so a collapsed mesh cannot pass by having
        // nothing left to compare: of 12 triangles at most 3 may be degenerate.
        EXPECT_LE(degenerate * 4, int(mesh.Indices.size() / 3));
    }
}

TEST(PrimitiveMeshes, ValueOutsideTheEnumerationIsAnError) {
    EXPECT_THROW(app::BuildPrimitiveMesh(PrimitiveMesh(engine::PrimitiveMeshCount)),
                 engine::ArgumentException);
}

} // namespace
