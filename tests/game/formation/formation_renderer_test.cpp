/*
 * Checks the cubes that a formation renderer contributes to the gizmos of the preview. Each test
 * puts a renderer and usually a formation on an object, switches playing off, and collects the
 * gizmos through the render system. A cube's centre is the object's position plus the formation
 * point, raised by half the cube's height so that it stands on the point. The tests also cover
 * which formation the renderer picks, and what remains when a pass throws.
 */
#include "game/crowd/FormationRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "game/crowd/BoxCrowdFormation.h"
#include "game/crowd/RadialCrowdFormation.h"
#include "tests/game/formation/FormationHelpers.h"
#include "tests/game/startup/FieldSetter.h"
#include "tests/support/EngineFixture.h"

#include <stdexcept>
#include <vector>

using engine::Application;
using engine::Color;
using engine::GameObject;
using engine::GizmoDraw;
using engine::Vector3;

namespace {

/// Counts the points its passes compute; fails after `FailAfter` of them when set.
class CountingFormation : public BaseCrowdFormation {
public:
    // Raised just before a point is yielded, so it stays 0 as long as nobody steps a pass.
    int Computed = 0;
    // Compared with the index of the next point: 2 lets points 0 and 1 through and throws in place
    // of the third. The default of -1 matches no index.
    int FailAfter = -1;
    engine::Generator<Vector3> EvaluatePoints() override { return Points(this); }

private:
    // Static with a Ref parameter, so the suspended coroutine holds the Ref instead of a bare this
    // pointer. The check at the top of the loop runs after each resume and ends the pass if the
    // formation was destroyed in between.
    static engine::Generator<Vector3> Points(engine::Ref<CountingFormation> self) {
        for (int i = 0; i < 3; ++i) {
            if (!self)
                co_return;
            if (i == self->FailAfter)
                throw std::runtime_error("formation failed");
            ++self->Computed;
            co_yield Vector3(static_cast<float>(i), 0, 0);
        }
    }
};

class FormationRendererTest : public engine::testing::EngineTest {
protected:
    FormationRendererTest() {
        World.LoadScene("Formations", [] {});
    }
    std::vector<GizmoDraw> Collect() {
        std::vector<GizmoDraw> out;
        GetEngine().GetSystem<engine::RenderSystem>().CollectGizmos(out);
        return out;
    }
};

TEST_F(FormationRendererTest, DrawsACubeStandingOnEveryPointInThePreview) {
    GameObject& group = GameObject::Create("Group");
    group.GetTransform().SetPosition({10, 2, -4});
    group.GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0)); // neither turns
    group.GetTransform().SetLocalScale({3, 3, 3});                         // nor scales the points
    auto& box = group.AddComponent<BoxCrowdFormation>();
    SetField(box, "_unitWidth", 2);
    SetField(box, "_unitDepth", 2);
    auto& renderer = group.AddComponent<FormationRenderer>();
    SetField(renderer, "_unitGizmoSize", Vector3(0.5f, 2, 0.5f));
    SetField(renderer, "_gizmoColor", Color(1, 0, 0, 0.5f));

    // Gizmos are collected only outside play, so without this the list would be empty.
    Application::SetPlaying(false);
    const std::vector<GizmoDraw> cubes = Collect();
    const std::vector<Vector3> points = AllPoints(box);
    ASSERT_EQ(cubes.size(), 4u);
    for (size_t i = 0; i < cubes.size(); ++i) {
        EXPECT_EQ(cubes[i].Shape, GizmoDraw::GizmoShape::SolidCube);
        // Half of the height 2 gives the lift of 1. The first point is (-0.5, 0, -0.5), so its
        // cube is centred at (9.5, 3, -4.5).
        EXPECT_EQ(cubes[i].Center, Vector3(10, 2, -4) + points[i] + Vector3(0, 1, 0)) << i;
        EXPECT_EQ(cubes[i].Size, Vector3(0.5f, 2, 0.5f));
        EXPECT_EQ(cubes[i].Color, Color(1, 0, 0, 0.5f));
    }
}

TEST_F(FormationRendererTest, UnsetSizeAndColourGiveCubesWithoutExtentOrColour) {
    GameObject& group = GameObject::Create("Group");
    auto& radial = group.AddComponent<RadialCrowdFormation>();
    group.AddComponent<FormationRenderer>();
    Application::SetPlaying(false);
    const std::vector<GizmoDraw> cubes = Collect();
    ASSERT_EQ(cubes.size(), 10u);
    // The object sits at the origin and the cube has no height, so neither an offset nor a lift is
    // added to the point.
    EXPECT_EQ(cubes[0].Center, AllPoints(radial)[0]);
    EXPECT_EQ(cubes[0].Size, Vector3(0, 0, 0));
    EXPECT_EQ(cubes[0].Color, Color(0, 0, 0, 0));
}

TEST_F(FormationRendererTest, DrawsNothingWhilePlayingNorWithoutAFormation) {
    GameObject& group = GameObject::Create("Group");
    auto& formation = group.AddComponent<CountingFormation>();
    auto& renderer = group.AddComponent<FormationRenderer>();
    auto& alone = GameObject::Create("Alone").AddComponent<FormationRenderer>();

    ASSERT_TRUE(Application::IsPlaying());
    renderer.OnDrawGizmos(); // called by hand: the engine itself asks only in the preview
    EXPECT_EQ(formation.Computed, 0);
    // Still white, so the call returned before it set the renderer's own colour as well as before
    // it stepped the formation.
    EXPECT_EQ(engine::Gizmos::GetColor(), Color::White());
    EXPECT_TRUE(Collect().empty());

    Application::SetPlaying(false);
    // These three come from the counting formation. The lone renderer adds none, and the loop
    // below makes sure that a missing formation is not logged as an error.
    EXPECT_EQ(Collect().size(), 3u);
    EXPECT_EQ(alone.BaseCrowdFormation(), nullptr);
    for (const auto& entry : Logs().Entries())
        EXPECT_NE(entry.Level, engine::LogLevel::Error) << entry.Message;
}

TEST_F(FormationRendererTest, ThePropertyFindsTheFormationOnItsObjectWhenUnsetOrDestroyed) {
    GameObject& group = GameObject::Create("Group");
    auto& renderer = group.AddComponent<FormationRenderer>();
    EXPECT_EQ(renderer.BaseCrowdFormation(), nullptr); // and stays empty
    auto& own = group.AddComponent<BoxCrowdFormation>();
    // The empty answer above must not stick: the lookup runs again while no formation is known, so
    // one added after the renderer is still found.
    EXPECT_EQ(renderer.BaseCrowdFormation(), &own);

    auto& other = GameObject::Create("Other").AddComponent<RadialCrowdFormation>();
    // A formation set by hand wins over the one on the same object, and it may belong to another
    // object.
    renderer.SetBaseCrowdFormation(&other);
    EXPECT_EQ(renderer.BaseCrowdFormation(), &other);
    Application::SetPlaying(false);
    EXPECT_EQ(Collect().size(), 10u); // the other's ten points, from this object

    engine::Object::Destroy(other.GetGameObject());
    StepFrames(1);
    // The destroyed formation counts as unset, so the property falls back to the box on its own
    // object and the preview goes from 10 cubes to the box's 25.
    EXPECT_EQ(renderer.BaseCrowdFormation(), &own);
    EXPECT_EQ(Collect().size(), 25u);
}

// The exception must not escape from collecting. It ends up in the log, and the two cubes drawn
// before the third point failed stay in the list.
TEST_F(FormationRendererTest, AFailingFormationIsLoggedAndKeepsTheCubesDrawnBeforeIt) {
    GameObject& group = GameObject::Create("Group");
    group.AddComponent<CountingFormation>().FailAfter = 2;
    group.AddComponent<FormationRenderer>();
    Application::SetPlaying(false);
    EXPECT_EQ(Collect().size(), 2u);
    EXPECT_TRUE(Logs().Contains("formation failed", engine::LogLevel::Error));
}

} // namespace
