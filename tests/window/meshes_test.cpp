// The primitive meshes.
#include "app/PrimitiveMeshes.h"
#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

using engine::PrimitiveMesh;
using engine::Vector3;

// Min and Max are the corners the vertices must reach, not just stay within.
struct MeshCase {
    PrimitiveMesh Kind;
    const char* Name;
    Vector3 Min, Max;
};

// One pair of bounds serves all levels of detail, so even the coarsest round mesh needs vertices
// at its extremes on each axis.
const MeshCase meshCases[] = {
    {PrimitiveMesh::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveMesh::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveMesh::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {PrimitiveMesh::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {PrimitiveMesh::Plane, "plane", {-5, 0, -5}, {5, 0, 5}},
};

TEST(PrimitiveMeshes, SizesNormalsAndWindingFaceOutwardsAtEveryLevelOfDetail) {
    for (const MeshCase& c : meshCases)
        for (std::size_t level = 0; level < app::DetailLevels; ++level) {
            SCOPED_TRACE(std::string(c.Name) + " at level " + std::to_string(level));
            const app::MeshData mesh = app::BuildPrimitiveMesh(c.Kind, level);
            ASSERT_FALSE(mesh.Indices.empty());
            // Asserted, not expected: the triangle loop reads Indices[i + 2] unchecked, and a
            // stray index or two at the end would take it past the vector.
            ASSERT_EQ(mesh.Indices.size() % 3, 0u);
            // Starts inside out, so the first vertex sets both corners.
            Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
            for (const app::MeshVertex& v : mesh.Vertices) {
                EXPECT_NEAR(v.Normal.Magnitude(), 1.0f, 1e-4f);
                lo = {std::min(lo.x, v.Position.x), std::min(lo.y, v.Position.y),
                      std::min(lo.z, v.Position.z)};
                hi = {std::max(hi.x, v.Position.x), std::max(hi.y, v.Position.y),
                      std::max(hi.z, v.Position.z)};
            }
            for (int axis : {0, 1, 2}) {
                auto get = [&](Vector3 v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
                EXPECT_NEAR(get(lo), get(c.Min), 1e-4f);
                EXPECT_NEAR(get(hi), get(c.Max), 1e-4f);
            }
            int wrong = 0, degenerate = 0;
            for (std::size_t i = 0; i < mesh.Indices.size(); i += 3) {
                const auto& a = mesh.Vertices.at(mesh.Indices[i]);
                const auto& b = mesh.Vertices.at(mesh.Indices[i + 1]);
                const auto& d = mesh.Vertices.at(mesh.Indices[i + 2]);
                // The cross product points to the side from which the winding counts as front. For
                // (0,0,0), (0,0,1), (1,0,0) it is (0,1,0), so that order faces up; swapping the
                // last two turns it down.
                const Vector3 n = Vector3::Cross(b.Position - a.Position, d.Position - a.Position);
                // A triangle without area has no usable direction, so it is counted apart from the
                // wrongly wound ones.
                if (n.SqrMagnitude() < 1e-12f) {
                    ++degenerate; // the poles of the round meshes
                    continue;
                }
                // Only the sign matters, so the summed normals need no averaging. With three
                // normals of (0,1,0) the triangle above gives 3, and its swapped twin -3, which
                // counts as wrong.
                if (Vector3::Dot(n, a.Normal + b.Normal + d.Normal) <= 0)
                    ++wrong;
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(degenerate, 0);
        }
}

// Levels run from coarse to fine, with 0 the coarsest and DetailLevels - 1 the last valid one.
TEST(PrimitiveMeshes, CoarserLevelsHaveFewerTrianglesAndBoxAndPlaneOneLevel) {
    for (PrimitiveMesh kind : {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder})
        for (std::size_t level = 1; level < app::DetailLevels; ++level)
            EXPECT_LT(app::BuildPrimitiveMesh(kind, level - 1).Indices.size(),
                      app::BuildPrimitiveMesh(kind, level).Indices.size());
    for (PrimitiveMesh kind : {PrimitiveMesh::Box, PrimitiveMesh::Plane})
        EXPECT_EQ(app::BuildPrimitiveMesh(kind, 0).Indices, app::BuildPrimitiveMesh(kind).Indices);
    EXPECT_THROW(app::BuildPrimitiveMesh(PrimitiveMesh::Sphere, app::DetailLevels),
                 engine::ArgumentException);
}

// The level chosen for a circle on screen keeps its outline within the tolerance, and is the coarsest that
// does: a part a few pixels wide gets the coarsest mesh, a big one the finest.
TEST(PrimitiveMeshes, DetailLevelIsTheCoarsestWithinTheTolerance) {
    const float tolerance = 1;
    for (float radius : {0.5f, 2.0f, 3.0f, 5.0f, 10.0f, 20.0f, 40.0f, 200.0f}) {
        SCOPED_TRACE(radius);
        const std::size_t level = app::DetailLevelFor(radius, tolerance);
        // The widest gap between a circle and its inscribed polygon, at the middle of a side. With
        // 8 segments a radius of 10 strays about 0.76, within the tolerance of 1, while a radius
        // of 20 strays about 1.52.
        auto strays = [&](std::size_t l) {
            return radius * (1 - std::cos(std::numbers::pi_v<float> / float(app::RoundSegments[l])));
        };
        // The finest level is exempt: a large enough circle exceeds the tolerance even there.
        if (level + 1 < app::DetailLevels) {
            EXPECT_LE(strays(level), tolerance);
        }
        // The next coarser level has to miss the tolerance, or the choice was finer than needed.
        if (level > 0) {
            EXPECT_GT(strays(level - 1), tolerance);
        }
    }
    // Pins both ends of the range, which the loop's relative checks don't name.
    EXPECT_EQ(app::DetailLevelFor(2, tolerance), 0u);
    EXPECT_EQ(app::DetailLevelFor(1000, tolerance), app::DetailLevels - 1);
}

// The cast gets the bad kind past the compiler, so the builder has to reject it at run time.
TEST(PrimitiveMeshes, ValueOutsideTheEnumerationIsAnError) {
    EXPECT_THROW(app::BuildPrimitiveMesh(PrimitiveMesh(engine::PrimitiveMeshCount)),
                 engine::ArgumentException);
}

} // namespace
