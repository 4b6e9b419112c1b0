/*
 * Checks quaternion rotation, Euler conversion and products against turns with known results.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Quaternion, EulerYawTurnsForwardToRight) {
    Vector3 v = Quaternion::Euler(0, 90, 0) * Vector3::Forward();
    EXPECT_NEAR(v.x, 1, 1e-6);
    EXPECT_NEAR(v.z, 0, 1e-6);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    Vector3 e = Quaternion::Euler(30, 45, 60).EulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 60, 1e-3);
}

TEST(Quaternion, ProductComposesRotations) {
    // Two quarter turns make a half turn, so forward ends at -z; losing one factor would leave z
    // near 0.
    Quaternion q = Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 90, 0);
    Vector3 v = q * Vector3::Forward();
    EXPECT_NEAR(v.z, -1, 1e-6);
}
