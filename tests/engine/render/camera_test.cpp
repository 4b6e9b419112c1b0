/*
 * Checks the camera's conversions mostly against each other, then which camera counts as the main
 * one and which virtual camera moves it. Points go from world to screen, viewport or clip space
 * and back, on a screen of 540 by 960 pixels. Changes to the main camera show at once, while a
 * change among virtual cameras reaches the view in the next frame step, when the brain takes over
 * the position and rotation of the winner.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Compares each axis on its own, so the distance between the points may be slightly more than the
// tolerance.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraTest : public testing::EngineTest {
protected:
    // Tagged as the main camera unless told otherwise. Tag and placement are set before the
    // component is added.
    Camera& MakeCamera(Vector3 position, Vector3 euler, const char* tag = Camera::MainCameraTag) {
        GameObject& go = GameObject::Create("Camera");
        go.SetTag(tag);
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ScreenPointsRoundTripThroughTheWorld) {
    Camera& camera = MakeCamera({3, 12, -9}, {50, 20, 0});
    camera.SetFieldOfView(40);
    // Pixels in x and y, depth in z. The set holds the centre, two opposite corners and depths
    // from 0.5 to 60.
    const Vector3 cases[] = {{270, 480, 10}, {0, 0, 1}, {540, 960, 25}, {100, 800, 0.5f}, {400, 20, 60}};
    for (Vector3 screen : cases) {
        const Vector3 world = camera.ScreenToWorldPoint(screen);
        // The allowed error grows with depth, as float errors do: 0.002 up to a depth of 1, 0.12
        // at 60.
        ExpectNear(camera.WorldToScreenPoint(world), screen, 2e-3f * std::max(1.0f, screen.z));
        // The depth is measured along the camera's forward axis.
        EXPECT_NEAR(Vector3::Dot(world - camera.GetTransform().Position(), camera.GetTransform().Forward()),
                    screen.z, 1e-3f * std::max(1.0f, screen.z));
    }
}

TEST_F(CameraTest, ScreenPointRayAndViewportConversionAgree) {
    Camera& camera = MakeCamera({0, 10, -10}, {45, 0, 0});
    const Vector3 targets[] = {{0, 0, 0}, {4, 0, 3}, {-6, 1, 8}, {2, -3, -1}};
    for (Vector3 target : targets) {
        const Vector3 viewport = camera.WorldToViewportPoint(target);
        // Viewport values are fractions of the screen, so 0.5 across becomes pixel 270. The depth
        // is left at 0, since the ray should pass through the target whatever its distance.
        const Vector3 screen{viewport.x * 540, viewport.y * 960, 0};
        const Ray ray = camera.ScreenPointToRay(screen);
        // The target lies on the ray through its own screen point.
        const float along = Vector3::Dot(target - ray.Origin, ray.Direction);
        // The dot product gives the distance along the ray to the point nearest the target. If
        // that point is the target itself, the ray passes through it; a positive distance puts it
        // ahead of the origin.
        ExpectNear(ray.GetPoint(along), target, 2e-3f);
        EXPECT_GT(along, 0);
    }
    // The centre of the screen looks straight ahead, from the near plane.
    const Ray centre = camera.ScreenPointToRay({270, 480, 0});
    ExpectNear(centre.Direction, camera.GetTransform().Forward(), 1e-5f);
    ExpectNear(centre.Origin, camera.GetTransform().Position() + camera.GetTransform().Forward() * 0.3f,
               1e-5f);
}

TEST_F(CameraTest, MatricesProjectLikeTheConversions) {
    Camera& camera = MakeCamera({1, 5, -7}, {30, -15, 0});
    // The view matrix stands on the right, so it is applied to a point first.
    const Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    const Vector3 points[] = {{0, 0, 0}, {3, 1, 2}, {-2, 4, 5}};
    for (Vector3 p : points) {
        const Vector3 ndc = viewProjection.MultiplyPoint(p);
        const Vector3 viewport = camera.WorldToViewportPoint(p);
        // Clip space runs from -1 to 1 and the viewport from 0 to 1, so halving and adding 0.5
        // maps one to the other: 0 becomes 0.5.
        EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, 1e-4f);
        EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, 1e-4f);
        // View space looks down -z: the depth is the negated view z.
        EXPECT_NEAR(-camera.WorldToCameraMatrix().MultiplyPoint3x4(p).z, viewport.z, 1e-4f);
    }
    // Rotation on three axes and a different scale on each, so the inverse has to undo every part
    // and in the right order.
    const Matrix4x4 trs = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    const Matrix4x4 identity = trs * trs.Inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(identity(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedOne) {
    // Created first but without the tag, so it must be passed over.
    MakeCamera({}, {}, "Untagged");
    Camera& first = MakeCamera({}, {});
    Camera& second = MakeCamera({}, {});
    EXPECT_EQ(Camera::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    second.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Back in first place although "second" was the main camera in between; that one is inactive
    // now.
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &first);
    // Takes effect with no frame step, and "second" is still inactive, so no camera is left.
    Object::Destroy(first.GetGameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, HighestPriorityVirtualCameraDrivesTheMainCamera) {
    Camera& camera = MakeCamera({0, 0, 0}, {});
    camera.GetGameObject().AddComponent<CameraBrain>();
    auto makeVirtual = [](const char* name, Vector3 position, int priority) -> VirtualCamera& {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition(position);
        // The x position doubles as the yaw, so each virtual camera has its own rotation and a
        // view that took only the position would be noticed.
        go.GetTransform().SetEulerAngles({0, position.x, 0});
        VirtualCamera& v = go.AddComponent<VirtualCamera>();
        v.SetPriority(priority);
        return v;
    };
    VirtualCamera& low = makeVirtual("Low", {1, 0, 0}, 5);
    VirtualCamera& high = makeVirtual("High", {2, 0, 0}, 20);
    VirtualCamera& show = makeVirtual("Show", {3, 0, 0}, 10);
    Transform& view = camera.GetTransform();

    StepFrames(1);
    ExpectNear(view.Position(), {2, 0, 0});
    EXPECT_NEAR(Quaternion::Angle(view.Rotation(), high.GetTransform().Rotation()), 0, 1e-2f);

    // Beats the 20 of "High", but the brain acts on it only in the next step.
    show.SetPriority(100);
    StepFrames(1);
    ExpectNear(view.Position(), {3, 0, 0});
    EXPECT_EQ(camera.GetComponent<CameraBrain>()->ActiveVirtualCamera(), &show);

    // The live camera follows its object as it moves.
    show.GetTransform().SetPosition({3, 4, 5});
    StepFrames(1);
    ExpectNear(view.Position(), {3, 4, 5});

    // With "Show" gone, the next highest priority, "High" at 20, takes over again.
    show.GetGameObject().SetActive(false);
    StepFrames(1);
    ExpectNear(view.Position(), {2, 0, 0});

    // Equal priorities: the one enabled last wins.
    low.SetPriority(20);
    low.SetEnabled(false);
    low.SetEnabled(true);
    StepFrames(1);
    ExpectNear(view.Position(), {1, 0, 0});

    // "Show" is still inactive, so no virtual camera remains to choose.
    Object::Destroy(low.GetGameObject());
    Object::Destroy(high.GetGameObject());
    StepFrames(1);
    EXPECT_EQ(camera.GetComponent<CameraBrain>()->ActiveVirtualCamera(), nullptr);
    ExpectNear(view.Position(), {1, 0, 0}); // left where it was
}

TEST_F(CameraTest, BrainAppliesAsSoonAsTheSceneIsLoaded) {
    World.LoadScene("Level", [] {
        GameObject& cameraObject = GameObject::Create("Main Camera");
        cameraObject.SetTag(Camera::MainCameraTag);
        cameraObject.AddComponent<Camera>();
        cameraObject.AddComponent<CameraBrain>();
        GameObject& v = GameObject::Create("Vcam");
        v.GetTransform().SetPosition({0, 8, -6});
        v.AddComponent<VirtualCamera>();
    });
    // No frame has been stepped. The virtual camera was created after the brain, so the position
    // cannot come from the moment the brain was added.
    ExpectNear(Camera::Main()->GetTransform().Position(), {0, 8, -6});
}

} // namespace
} // namespace engine
