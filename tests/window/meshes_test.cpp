// The primitive meshes and the drawing matrices.
#include "app/Matrix.h"
#include "app/PrimitiveMeshes.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using app::MeshKind;
using engine::Vector3;

struct MeshCase {
    MeshKind Kind;
    const char* Name;
    Vector3 Min, Max;
};

const MeshCase meshCases[] = {
    {MeshKind::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshKind::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshKind::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {MeshKind::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {MeshKind::Plane, "plane", {-5, 0, -5}, {5, 0, 5}},
};

TEST(PrimitiveMeshes, SizesNormalsAndWindingFaceOutwards) {
    for (const MeshCase& c : meshCases) {
        SCOPED_TRACE(c.Name);
        const app::MeshData mesh = app::BuildPrimitiveMesh(c.Kind);
        ASSERT_FALSE(mesh.Indices.empty());
        ASSERT_EQ(mesh.Indices.size() % 3, 0u);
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
            const auto& a = mesh.Vertices.at(mesh.Indices[i]);
            const auto& b = mesh.Vertices.at(mesh.Indices[i + 1]);
            const auto& d = mesh.Vertices.at(mesh.Indices[i + 2]);
            const Vector3 n = Vector3::Cross(b.Position - a.Position, d.Position - a.Position);
            if (n.SqrMagnitude() < 1e-12f) {
                ++degenerate; // the poles of the round meshes
                continue;
            }
            if (Vector3::Dot(n, a.Normal + b.Normal + d.Normal) <= 0)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_LE(degenerate * 4, int(mesh.Indices.size() / 3));
    }
}

TEST(PrimitiveMeshes, CountIsNotAMesh) {
    EXPECT_THROW(app::BuildPrimitiveMesh(MeshKind::Count), engine::ArgumentException);
}

class DrawingMatrices : public engine::testing::EngineTest {};

TEST_F(DrawingMatrices, WorldMatrixPlacesPointsAsTheTransformDoes) {
    auto& parent = engine::GameObject::Create("parent");
    parent.GetTransform().SetLocalPosition({1, 2, 3});
    parent.GetTransform().SetLocalRotation(engine::Quaternion::Euler(10, 40, -25));
    parent.GetTransform().SetLocalScale({2, 1, 0.5f});
    auto& child = engine::GameObject::Create("child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({-1, 0.5f, 2});
    child.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, -70, 15));
    child.GetTransform().SetLocalScale({1, 3, 1});

    auto local = [](const engine::Transform& t) {
        return app::Matrix4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    };
    const app::Matrix4 world = local(parent.GetTransform()) * local(child.GetTransform());
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0.3f, -2, 5}}) {
        const Vector3 expected = child.GetTransform().TransformPoint(p);
        const Vector3 got = world.MultiplyPoint(p);
        EXPECT_NEAR(got.x, expected.x, 1e-4f);
        EXPECT_NEAR(got.y, expected.y, 1e-4f);
        EXPECT_NEAR(got.z, expected.z, 1e-4f);
    }
}

TEST(DrawingMatricesView, CameraForwardIsTheScreenCentreAndRightIsRight) {
    // A camera above the ground, pitched down 45 degrees and turned 30 degrees.
    const Vector3 eye{2, 10, -8};
    const engine::Quaternion rotation = engine::Quaternion::Euler(45, 30, 0);
    const app::Matrix4 viewProjection =
        app::Matrix4::Perspective(60, 540.0f / 960.0f, 0.3f, 100) * app::Matrix4::View(eye, rotation);
    const Vector3 forward = rotation * Vector3::Forward(), right = rotation * Vector3::Right(),
                  up = rotation * Vector3::Up();

    const Vector3 centre = viewProjection.MultiplyPoint(eye + forward * 10);
    EXPECT_NEAR(centre.x, 0, 1e-4f);
    EXPECT_NEAR(centre.y, 0, 1e-4f);
    EXPECT_GT(centre.z, -1);
    EXPECT_LT(centre.z, 1);
    EXPECT_GT(viewProjection.MultiplyPoint(eye + forward * 10 + right).x, 0.05f);
    EXPECT_GT(viewProjection.MultiplyPoint(eye + forward * 10 + up).y, 0.05f);
    // Behind the camera: w is negative, so it is clipped.
    EXPECT_LT(viewProjection.Multiply({eye.x - forward.x, eye.y - forward.y, eye.z - forward.z, 1}).w, 0);
}

TEST(DrawingMatricesView, NormalMatrixKeepsNormalsPerpendicularUnderNonUniformScale) {
    const app::Matrix4 world = app::Matrix4::TRS({0, 0, 0}, engine::Quaternion::Euler(0, 0, 30), {4, 1, 1});
    // A surface along the (1, 1, 0) diagonal in the mesh, normal (1, -1, 0).
    const Vector3 along = world.MultiplyPoint({1, 1, 0}), normalIn{1, -1, 0};
    const app::Matrix4 nm = world.NormalMatrix();
    const Vector3 normal{nm.At(0, 0) * normalIn.x + nm.At(0, 1) * normalIn.y,
                         nm.At(1, 0) * normalIn.x + nm.At(1, 1) * normalIn.y,
                         nm.At(2, 0) * normalIn.x + nm.At(2, 1) * normalIn.y};
    EXPECT_NEAR(Vector3::Dot(normal.Normalized(), along.Normalized()), 0, 1e-5f);
}

} // namespace
