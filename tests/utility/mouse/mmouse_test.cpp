/*
 * Checks that MMouse turns the pointer into world positions and directions through a camera,
 * either the one tagged as main or one passed in. Tests build cameras with MakeCamera and place
 * the pointer with PointAt, then compare MMouse with the camera's own ScreenToWorldPoint or with
 * plain geometry. The flat position keeps x and y of the projected point and sets z to 0, and
 * directions are taken towards that flat point.
 */
#include "utility/MMouse.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using engine::Camera;
using engine::GameObject;
using engine::Vector3;
using Tessal::MMouse;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class MMouseTest : public engine::testing::EngineTest {
protected:
    // The main flag decides only the name and the tag; the tag is what makes a camera the default
    // for calls that name none.
    Camera& MakeCamera(Vector3 position, Vector3 euler, bool main = true) {
        GameObject& go = GameObject::Create(main ? "Main" : "Other");
        if (main)
            go.SetTag(Camera::MainCameraTag);
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }
    void PointAt(engine::Vector2 screen) {
        // The position is held first and then a frame is stepped, so that the input state read
        // afterwards includes it.
        World.HoldPointer(screen);
        StepFrames(1);
    }
};

} // namespace

TEST_F(MMouseTest, WorldPositionDropsTheProjectedDepthWhateverTheCamera) {
    struct Pose {
        Vector3 Position, Euler;
    };
    // One straight, one tilted and one turned about all three axes, since a tilted view would
    // reveal a z = 0 ray intersection in place of a dropped depth.
    const Pose poses[] = {{{2, 3, -10}, {0, 0, 0}}, {{0, 10, -10}, {45, 0, 0}}, {{-4, 1, 6}, {30, -20, 10}}};
    for (const Pose& pose : poses) {
        Camera& camera = MakeCamera(pose.Position, pose.Euler);
        PointAt({100, 700});
        const Vector3 projected = camera.ScreenToWorldPoint(engine::Input::MousePosition());
        const Vector3 flat = MMouse::GetMouseWorldPosition();
        const Vector3 withZ = MMouse::GetMouseWorldPositionWithZ();
        EXPECT_EQ(flat.z, 0.0f);
        EXPECT_EQ(flat.x, withZ.x);
        EXPECT_EQ(flat.y, withZ.y);
        ExpectNear(withZ, projected, 1e-5f);
        ExpectNear(MMouse::GetMouseWorldPositionWithZ(&camera), projected, 1e-5f);
        // The camera must go before the next pose adds another one tagged main, otherwise the
        // default camera would be ambiguous.
        engine::Object::Destroy(camera.GetGameObject());
        StepFrames(1);
    }
}

TEST_F(MMouseTest, ScreenPositionDepthIsTheDistanceInFrontOfTheCamera) {
    // This main camera looks along another axis, so using it in place of the one passed in would
    // give a different point.
    MakeCamera({0, 0, -10}, {0, 0, 0});
    Camera& other = MakeCamera({5, 2, 0}, {0, 90, 0}, false);
    // The point lies at the screen centre, so it projects straight along the forward axis: a yaw
    // of 90 degrees turns that to +x, and 5 + 10 = 15.
    const Vector3 world = MMouse::GetMouseWorldPositionWithZ({270, 480, 10}, &other);
    ExpectNear(world, {15, 2, 0}, 1e-4f); // 10 units along the other camera's forward axis
    const Vector3 off = MMouse::GetMouseWorldPositionWithZ({400, 100, 10}, &other);
    // Away from the centre the depth is still measured along the forward axis; the straight
    // distance to the point is longer than 10.
    EXPECT_NEAR(Vector3::Dot(off - other.GetTransform().Position(), other.GetTransform().Forward()), 10.0f,
                1e-4f);
    ExpectNear(off, other.ScreenToWorldPoint({400, 100, 10}), 1e-6f);
}

TEST_F(MMouseTest, DirectionToThePointer) {
    MakeCamera({3, -2, -10}, {0, 0, 0});
    PointAt({270, 480});
    const Vector3 m = MMouse::GetMouseWorldPosition();

    // The offset to the pointer is (4, -3, 0) with length 5, hence (0.8, -0.6, 0).
    const Vector3 inPlane = MMouse::GetDirToMouse({m.x - 4, m.y + 3, 0});
    ExpectNear(inPlane, {0.8f, -0.6f, 0}, 1e-6f);
    EXPECT_EQ(inPlane.z, 0.0f);

    // Depth counts in the direction: from z = 5 right above the pointer the only way is down.
    const Vector3 above = MMouse::GetDirToMouse({m.x, m.y, 5});
    ExpectNear(above, {0, 0, -1}, 1e-6f);
    const Vector3 below = MMouse::GetDirToMouse({m.x - 1, m.y, -1});
    EXPECT_GT(below.z, 0.0f) << "points towards the z = 0 plane";
    EXPECT_NEAR(below.Magnitude(), 1.0f, 1e-6f);

    ExpectNear(MMouse::GetDirToMouse(m), {0, 0, 0}, 0);
    // An offset of about 7e-6 is treated as no direction and gives exactly zero, while 2e-5 on the
    // next line still gives one.
    ExpectNear(MMouse::GetDirToMouse({m.x + 5e-6f, m.y, 5e-6f}), {0, 0, 0}, 0);
    EXPECT_NE(MMouse::GetDirToMouse({m.x + 2e-5f, m.y, 0}).x, 0.0f);
}

TEST_F(MMouseTest, MissingCamerasRaiseNullReference) {
    EXPECT_THROW(MMouse::GetMouseWorldPosition(), engine::NullReferenceException);
    EXPECT_THROW(MMouse::GetMouseWorldPositionWithZ(), engine::NullReferenceException);
    // The direction needs the pointer's world position first, so it fails for the same reason.
    EXPECT_THROW(MMouse::GetDirToMouse({}), engine::NullReferenceException);
    EXPECT_THROW(MMouse::GetMouseWorldPositionWithZ(nullptr), engine::NullReferenceException);
    EXPECT_THROW(MMouse::GetMouseWorldPositionWithZ({1, 2, 3}, nullptr), engine::NullReferenceException);
    Camera& other = MakeCamera({}, {}, false);
    EXPECT_THROW(MMouse::GetMouseWorldPosition(), engine::NullReferenceException) << "not tagged main";
    // No frame is stepped after this, so a destroyed camera must count as absent at once, although
    // the pointer passed is not null.
    engine::Object::Destroy(other);
    EXPECT_THROW(MMouse::GetMouseWorldPositionWithZ(&other), engine::NullReferenceException);
}
