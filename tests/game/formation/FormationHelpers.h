// Helpers for the formation tests: every point of a pass, and the noise displacement of a point.
#pragma once

#include "engine/math/Noise.h"
#include "engine/math/Vector.h"
#include "game/crowd/BaseCrowdFormation.h"

#include <gtest/gtest.h>

#include <vector>

inline std::vector<engine::Vector3> AllPoints(BaseCrowdFormation& formation) {
    std::vector<engine::Vector3> points;
    for (const engine::Vector3& p : formation.EvaluatePoints())
        points.push_back(p);
    return points;
}

/// The point a formation yields for `cell` (before noise): displaced by the engine's noise at the cell
/// scaled by `frequency`, then scaled by `spread`.
inline engine::Vector3 Displaced(engine::Vector3 cell, float frequency, float spread) {
    const float n = engine::Noise::Perlin(cell.x * frequency, cell.z * frequency);
    return {(cell.x + n) * spread, 0, (cell.z + n) * spread};
}

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, const char* what, int index) {
    constexpr float Tolerance = 1e-5f;
    EXPECT_NEAR(actual.x, expected.x, Tolerance) << what << " point " << index;
    EXPECT_EQ(actual.y, 0.0f) << what << " point " << index;
    EXPECT_NEAR(actual.z, expected.z, Tolerance) << what << " point " << index;
}
