/*
 * Checks how long debug lines stay listed and when gizmo drawers are asked to draw. Small
 * components do the drawing: one issues a single line from its update, the other draws two shapes
 * or throws. The tests then read the render system's lines, or collect gizmos directly and through
 * a render frame, with the playing state deciding whether drawers run.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Debug.h"
#include "engine/render/Gizmos.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

class LineDrawer : public Component {
public:
    float Duration = 0;
    bool Draw = true;

protected:
    void Update() override {
        if (Draw)
            Debug::DrawLine({0, 0, 0}, {1, 0, 0}, Color::Red(), Duration);
        // Draws once in its life, so the frames in which a line is listed come from its duration
        // and not from drawing it again.
        Draw = false;
    }
};

// Draws the cube before choosing a colour, which exposes the colour it was handed. When told to
// fail it throws before the first shape, so it adds nothing to the list.
class SphereGizmo : public Component, public GizmoDrawer {
public:
    Color Tint = Color::Green();
    bool Fail = false;
    void OnDrawGizmos() override {
        if (Fail)
            throw std::runtime_error("gizmo failed");
        Gizmos::DrawCube({0, 1, 0}, {1, 2, 3}); // in the colour as reset: white
        Gizmos::SetColor(Tint);
        Gizmos::DrawSphere({1, 2, 3}, 0.5f);
    }
};

class DebugGizmosTest : public testing::EngineTest {
protected:
    RenderSystem& System() { return GetEngine().GetSystem<RenderSystem>(); }
};

TEST_F(DebugGizmosTest, LinesStayForTheirDurationInRealTime) {
    struct Case {
        float Duration;
        int FramesShown;
    };
    // At 60 frames a second a line is listed for its duration rounded up to whole frames: 0.02 is
    // 1.2 frames and gives 2, 0.11 is 6.6 and gives 7. Zero and negative durations still get one
    // frame.
    const Case cases[] = {{0, 1}, {-1, 1}, {0.02f, 2}, {0.11f, 7}};
    for (const Case& c : cases) {
        LineDrawer& drawer = GameObject::Create("Drawer").AddComponent<LineDrawer>();
        drawer.Duration = c.Duration;
        int shown = 0;
        // Twenty frames are a third of a second, longer than any duration above, so no line is
        // left for the next case.
        for (int frame = 0; frame < 20; ++frame) {
            StepFrames(1);
            shown += System().DebugLines().empty() ? 0 : 1;
        }
        EXPECT_EQ(shown, c.FramesShown) << c.Duration;
        Object::Destroy(drawer.GetGameObject());
    }
    Time::SetTimeScale(0); // durations are real time
    GameObject::Create("Drawer").AddComponent<LineDrawer>().Duration = 0.05f;
    // About 0.17 seconds of real time. If the duration counted scaled time, the line would never
    // run out.
    StepFrames(10);
    EXPECT_TRUE(System().DebugLines().empty());
}

TEST_F(DebugGizmosTest, GizmosAreCollectedOnlyWhileNotPlaying) {
    GameObject& go = GameObject::Create("Formation");
    SphereGizmo& gizmo = go.AddComponent<SphereGizmo>();
    std::vector<GizmoDraw> out;
    EXPECT_TRUE(Application::IsPlaying());
    System().CollectGizmos(out);
    EXPECT_TRUE(out.empty());

    Application::SetPlaying(false);
    Gizmos::SetColor(Color::Blue()); // reset before each drawer
    System().CollectGizmos(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].Shape, GizmoDraw::GizmoShape::SolidCube);
    EXPECT_EQ(out[0].Color, Color::White());
    EXPECT_EQ(out[0].Size, Vector3(1, 2, 3));
    EXPECT_EQ(out[1].Shape, GizmoDraw::GizmoShape::SolidSphere);
    EXPECT_EQ(out[1].Color, Color::Green());
    // The size is the full extent: a radius of 0.5 gives 1 on each axis.
    EXPECT_EQ(out[1].Size, Vector3(1, 1, 1));

    // Shapes drawn outside the pass are ignored; disabled drawers are skipped.
    Gizmos::DrawSphere({}, 1);
    gizmo.SetEnabled(false);
    // The vector still held two shapes, so ending up empty shows that collecting clears it first.
    System().CollectGizmos(out);
    EXPECT_TRUE(out.empty());

    // A failing drawer is logged and the others still draw.
    gizmo.SetEnabled(true);
    GameObject::Create("Broken").AddComponent<SphereGizmo>().Fail = true;
    RenderFrame frame;
    frame.Collect(GetEngine());
    // Both shapes come from the working drawer; the broken one gives only the log entry.
    EXPECT_EQ(frame.Gizmos.size(), 2u);
    EXPECT_TRUE(Logs().Contains("Broken: gizmo failed", LogLevel::Error));
}

} // namespace
} // namespace engine
