// The formation that lays out "Level 1"'s tutorial group: one customer stands on each of its points, and the
// scene's preview (what `--scene "Level 1"` shows) draws a cube on each; played, the level draws none.
#include "game/crowd/BoxCrowdFormation.h"
#include "game/crowd/Crowd.h"
#include "game/crowd/FormationRenderer.h"

#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "tests/game/ShippedContentTest.h"
#include "tests/game/formation/FormationHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

using engine::GameObject;
using engine::Vector3;

namespace {

class LevelOneFormationTest : public ShippedContentTest {
protected:
    /// The formation's points in the world, in order.
    std::vector<Vector3> GroupPoints() {
        engine::Transform& group = Find("Tutorial group").GetTransform();
        auto* formation = group.GetGameObject().GetComponent<BoxCrowdFormation>();
        if (formation == nullptr)
            throw std::logic_error("no BoxCrowdFormation on the tutorial group");
        std::vector<Vector3> points = AllPoints(*formation);
        for (Vector3& p : points)
            p = p + group.Position();
        return points;
    }
};

TEST_F(LevelOneFormationTest, EveryTutorialCustomerStandsOnItsOwnPointOfTheFormation) {
    GetEngine().Scenes().LoadSceneNow("Level 1");
    std::vector<Vector3> points = GroupPoints();
    // The group's customers (it also carries the hint's hand).
    const auto customers = Find("Tutorial customers").GetComponentsInChildren<Crowd>();
    ASSERT_EQ(points.size(), 8u); // 4 x 2
    ASSERT_EQ(customers.size(), points.size());
    for (const Crowd* customer : customers) {
        const Vector3 at = customer->GetTransform().Position();
        SCOPED_TRACE(customer->Name());
        const auto nearest = std::ranges::min_element(
            points, [&](Vector3 a, Vector3 b) { return (a - at).Magnitude() < (b - at).Magnitude(); });
        ASSERT_NE(nearest, points.end());
        EXPECT_LT((*nearest - at).Magnitude(), 0.01f);
        points.erase(nearest); // one customer per point
    }
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 0);
}

// What `--scene NAME` does: stop playing, load the one scene, and draw the frame with its gizmos.
TEST_F(LevelOneFormationTest, ThePreviewDrawsACubeOnEveryPointAndPlayDrawsNone) {
    GetEngine().GetSystem<engine::RenderSystem>().SetPlaying(false);
    GetEngine().Scenes().LoadSceneNow("Level 1");
    const std::vector<Vector3> points = GroupPoints();
    engine::RenderFrame preview;
    preview.Collect(GetEngine());
    std::vector<engine::GizmoDraw> cubes;
    for (const auto& gizmo : preview.Gizmos)
        if (gizmo.Shape == engine::GizmoDraw::GizmoShape::SolidCube)
            cubes.push_back(gizmo);
    ASSERT_EQ(cubes.size(), points.size());
    for (std::size_t i = 0; i < cubes.size(); ++i) {
        EXPECT_GT(cubes[i].Size.y, 1.0f); // about a customer's height
        EXPECT_EQ(cubes[i].Center, points[i] + Vector3(0, cubes[i].Size.y * 0.5f, 0));
        EXPECT_GT(cubes[i].Color.a, 0.5f);
    }

    GetEngine().GetSystem<engine::RenderSystem>().SetPlaying(true);
    GetEngine().Scenes().LoadSceneNow("Level 1");
    StepFrames(3);
    engine::RenderFrame played;
    played.Collect(GetEngine());
    EXPECT_TRUE(std::ranges::none_of(
        played.Gizmos, [](const auto& g) { return g.Shape == engine::GizmoDraw::GizmoShape::SolidCube; }));
}

} // namespace
