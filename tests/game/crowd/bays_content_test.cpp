// The shipped levels' parking bays: every car's whole visit (the drive in, the jump and turn, the drive out)
// keeps clear of every other car's, whatever the two visits' timing. Each car's footprint (its shadow, which
// covers body and wheels) is recorded at every frame of a visit of all the level's cars at once, and no
// footprint of one car may touch any footprint of another.
#include "game/crowd/CrowdSpawner.h"
#include "tests/game/ShippedContentTest.h"
#include "tests/support/SceneQuery.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using engine::Vector3;

namespace {

/// A footprint on the ground: a rectangle's centre and its two half-axes, in x and z.
struct Footprint {
    float X, Z;
    std::array<float, 2> U, V;
};

Footprint FootprintOf(const engine::Transform& shadow) {
    // The shadow is a unit box: its corners are half a unit out along its local x and z.
    const Vector3 c = shadow.TransformPoint({0, 0, 0});
    const Vector3 u = shadow.TransformPoint({0.5f, 0, 0}) - c;
    const Vector3 v = shadow.TransformPoint({0, 0, 0.5f}) - c;
    return {c.x, c.z, {u.x, u.z}, {v.x, v.z}};
}

/// Separating axes: two rectangles overlap unless one of their four edge normals parts them.
bool Overlap(const Footprint& a, const Footprint& b) {
    const std::array<std::array<float, 2>, 4> axes{a.U, a.V, b.U, b.V};
    for (const auto& axis : axes) {
        const float length = std::hypot(axis[0], axis[1]);
        if (length == 0)
            continue;
        const float nx = axis[0] / length, nz = axis[1] / length;
        const auto reach = [&](const Footprint& f) {
            return std::abs(f.U[0] * nx + f.U[1] * nz) + std::abs(f.V[0] * nx + f.V[1] * nz);
        };
        const float apart = std::abs((b.X - a.X) * nx + (b.Z - a.Z) * nz);
        if (apart > reach(a) + reach(b))
            return false;
    }
    return true;
}

using BaysContentTest = ShippedContentTest;

TEST_F(BaysContentTest, InEveryLevelNoCarsVisitEverTouchesAnotherCarsVisit) {
    for (int n = 1; n <= 5; ++n) {
        const std::string level = "Level " + std::to_string(n);
        SCOPED_TRACE(level);
        const std::vector<CrowdSpawner*> spawners = SpawnersWithoutWaves(level);
        ASSERT_EQ(spawners.size(), static_cast<std::size_t>(n + 1));
        std::vector<const engine::Transform*> shadows;
        for (CrowdSpawner* spawner : spawners) {
            shadows.push_back(engine::testing::FindBelow(spawner->GetTransform(), "Lane/Car/Visual/Shadow"));
            ASSERT_NE(shadows.back(), nullptr);
        }
        std::vector<std::vector<Footprint>> visits(spawners.size());
        for (CrowdSpawner* spawner : spawners)
            spawner->Do();
        for (int frame = 0; frame < 6 * 60; ++frame) {
            for (std::size_t i = 0; i < shadows.size(); ++i)
                visits[i].push_back(FootprintOf(*shadows[i]));
            StepFrames(1);
        }
        for (CrowdSpawner* spawner : spawners)
            EXPECT_TRUE(spawner->Available());
        // Any moment of one visit against any moment of another: the visits may start at any time apart.
        for (std::size_t i = 0; i < visits.size(); ++i)
            for (std::size_t j = i + 1; j < visits.size(); ++j) {
                int touching = 0;
                for (const Footprint& a : visits[i])
                    for (const Footprint& b : visits[j])
                        touching += Overlap(a, b) ? 1 : 0;
                EXPECT_EQ(touching, 0) << "bays " << i + 1 << " and " << j + 1;
            }
    }
}

} // namespace
