// The engine's render model turned into a frame's drawing: what is drawn, and where world texts land.
#include "app/Renderer.h"
#include "app/SceneDrawing.h"
#include "app/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldText.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using engine::GameObject;
using engine::PrimitiveMesh;
using engine::Vector3;

// Its cube lands among the box meshes with centre {1, 2, 3} and side 2, the numbers the gizmo test
// reads back from the matrix.
class Marker : public engine::Component, public engine::GizmoDrawer {
public:
    void OnDrawGizmos() override { engine::Gizmos::DrawCube({1, 2, 3}, {2, 2, 2}); }
};

// The window and renderer are shared by the whole suite, while each test gets its own engine
// world, camera pointer and drawing. A test calls Build before it reads cameraComponent, which is
// null until the scene's builder has run.
class SceneDrawingTest : public engine::testing::EngineTest {
protected:
    static void SetUpTestSuite() {
        window = std::make_unique<app::Window>(app::WindowSettings{.Mode = app::WindowMode::Hidden});
        // The renderer needs the GL context that the window brings, so the window is made first.
        renderer = std::make_unique<app::Renderer>();
    }
    static void TearDownTestSuite() {
        // Reverse order of creation: the renderer goes while its GL context still exists.
        renderer.reset();
        window.reset();
    }

    void Build() {
        World.LoadScene("Drawn", [this] {
            GameObject& camera = GameObject::Create("Main Camera");
            camera.SetTag(engine::Camera::MainCameraTag);
            camera.GetTransform().SetPosition({0, 10, -10});
            camera.GetTransform().SetEulerAngles({40, 10, 0});
            cameraComponent = &camera.AddComponent<engine::Camera>();

            GameObject::Create("Box").AddComponent<engine::MeshRenderer>(PrimitiveMesh::Box);
            GameObject::Create("Ball").AddComponent<engine::MeshRenderer>(PrimitiveMesh::Sphere);
            // Two ways of not being drawn: Hidden has its component disabled, Off has its whole
            // object inactive. Off is the only capsule, so one capsule in a frame means inactive
            // objects leak through; a second sphere points to Hidden.
            GameObject& hidden = GameObject::Create("Hidden");
            hidden.AddComponent<engine::MeshRenderer>(PrimitiveMesh::Sphere).SetEnabled(false);
            GameObject& off = GameObject::Create("Off");
            off.AddComponent<engine::MeshRenderer>(PrimitiveMesh::Capsule);
            off.SetActive(false);
            GameObject::Create("Marker").AddComponent<Marker>();

            GameObject& floating = GameObject::Create("Floating");
            floating.GetTransform().SetPosition(floatingAt);
            floating.AddComponent<engine::WorldText>().SetText("+12$");

            GameObject& canvas = GameObject::Create("Canvas");
            // The panel test expects pixel values equal to these canvas units, which holds while
            // the screen matches this reference size, a scale of 1.
            canvas.AddComponent<engine::Canvas>().SetReferenceResolution({540, 960});
            GameObject& panel = GameObject::Create("Panel", &canvas.GetTransform());
            panel.AddComponent<engine::RectTransform>().SetSizeDelta({100, 50});
            panel.AddComponent<engine::Image>().SetColor({1, 0, 0, 0.5f});
        });
        StepFrames(1);
    }

    app::FrameDrawing Collect() {
        // Every call starts from an empty frame, so counts from two calls in one test don't add
        // up.
        app::FrameDrawing frame;
        frame.Width = GetEngine().ScreenWidth();
        frame.Height = GetEngine().ScreenHeight();
        drawing.Collect(GetEngine(), *renderer, frame);
        return frame;
    }

    static inline std::unique_ptr<app::Window> window;
    static inline std::unique_ptr<app::Renderer> renderer;
    app::SceneDrawing drawing;
    engine::Camera* cameraComponent = nullptr;
    const Vector3 floatingAt{2, 3, 4};
};

TEST_F(SceneDrawingTest, EnabledRenderersOfActiveObjectsAreDrawnByKind) {
    Build();
    const app::FrameDrawing frame = Collect();
    // One box also shows that the marker's cube stays out while playing.
    EXPECT_EQ(frame.Meshes.ByKind[std::size_t(PrimitiveMesh::Box)].size(), 1u);
    EXPECT_EQ(frame.Meshes.ByKind[std::size_t(PrimitiveMesh::Sphere)].size(), 1u);
    EXPECT_EQ(frame.Meshes.ByKind[std::size_t(PrimitiveMesh::Capsule)].size(), 0u);
    EXPECT_EQ(frame.Background, cameraComponent->BackgroundColor());
}

// A trail is a soft streak: transparent along both edges, its colour along the middle fading with age, so
// its oldest end does not show as a hard wedge on the road.
TEST_F(SceneDrawingTest, TrailIsDrawnSoftEdgedAndFadingTowardsItsOldestEnd) {
    Build();
    GameObject& car = GameObject::Create("Car");
    auto& trail = car.AddComponent<engine::TrailRenderer>();
    trail.SetMaterial(std::make_shared<engine::Material>("Dust", engine::Color(0.9f, 0.9f, 0.8f, 0.5f)));
    trail.SetLifetime(0.5f);
    // Leaves points from x 0 to 4.5, half a unit per frame. The first must still be within the
    // lifetime at the end, as the tail check looks for it.
    for (int i = 0; i < 10; ++i) {
        car.GetTransform().SetPosition({static_cast<float>(i) * 0.5f, 0, 0});
        StepFrames(1);
    }
    const app::FrameDrawing frame = Collect();
    ASSERT_FALSE(frame.Triangles.empty());
    ASSERT_EQ(frame.Triangles.size() % 3, 0u);
    float most = 0, atTail = 1;
    int edges = 0;
    for (const app::ColourVertex& v : frame.Triangles) {
        EXPECT_LE(v.Colour.a, 0.5f + 1e-6f);
        most = std::max(most, v.Colour.a);
        edges += v.Colour.a == 0 ? 1 : 0;
        // Picks the corners at the first point, x 0. Transparent edge corners are skipped, or the
        // minimum would be 0 whatever the fading. If no corner matches, atTail stays 1 and the
        // check below fails.
        if (v.Position.x < 0.01f && v.Colour.a > 0)
            atTail = std::min(atTail, v.Colour.a);
    }
    EXPECT_FLOAT_EQ(most, 0.5f);                       // the head, in the material's colour
    // A quad between an edge and the middle line makes two triangles, with 3 of their 6 corners on
    // the edge. Doubling the count avoids an integer division.
    EXPECT_GE(edges * 2, int(frame.Triangles.size())); // half the corners lie on an edge
    EXPECT_LT(atTail, 0.5f * 0.6f);                    // the oldest point has faded
    car.SetActive(false);
    EXPECT_TRUE(Collect().Triangles.empty()); // switched off: gone at once
}

TEST_F(SceneDrawingTest, GizmosOnlyInThePreview) {
    Build();
    EXPECT_EQ(Collect().Meshes.ByKind[std::size_t(PrimitiveMesh::Box)].size(), 1u);
    // No frame is stepped after this, so the switch has to show in the next Collect.
    GetEngine().GetSystem<engine::RenderSystem>().SetPlaying(false);
    const app::FrameDrawing frame = Collect();
    ASSERT_EQ(frame.Meshes.ByKind[std::size_t(PrimitiveMesh::Box)].size(), 2u);
    // Index 1 relies on gizmos being added after the scene's own renderers. Column 3 of the matrix
    // holds the position, the diagonal the scale, as the cube is not rotated.
    const engine::Matrix4x4& cube = frame.Meshes.ByKind[std::size_t(PrimitiveMesh::Box)][1].World;
    EXPECT_FLOAT_EQ(cube(0, 3), 1);
    EXPECT_FLOAT_EQ(cube(1, 3), 2);
    EXPECT_FLOAT_EQ(cube(0, 0), 2);
}

TEST_F(SceneDrawingTest, WorldTextIsCentredOnItsScreenPointAndCanvasGoesOnTop) {
    Build();
    const app::FrameDrawing frame = Collect();
    // Guarantees the canvas image and at least one glyph, so back() and the loop below have
    // something to read.
    ASSERT_GE(frame.Overlay.size(), 2u);
    // The world text's glyph quads first, then the canvas image last.
    const app::Quad& image = frame.Overlay.back();
    EXPECT_FLOAT_EQ(image.Colour.a, 0.5f);
    // 270 is the middle of a screen 540 wide. Corners 0 and 2 are opposite: lower left and upper
    // right.
    EXPECT_NEAR((image.Corners[0].x + image.Corners[2].x) / 2, 270, 0.5f);
    EXPECT_NEAR(image.Corners[2].x - image.Corners[0].x, 100, 0.5f);

    float x0 = 1e9f, x1 = -1e9f;
    // Stops before the last quad, the canvas image, which would otherwise widen the text's extent.
    for (std::size_t i = 0; i + 1 < frame.Overlay.size(); ++i) {
        x0 = std::min(x0, frame.Overlay[i].Corners[0].x);
        x1 = std::max(x1, frame.Overlay[i].Corners[2].x);
    }
    const Vector3 screen = cameraComponent->WorldToScreenPoint(floatingAt);
    EXPECT_NEAR((x0 + x1) / 2, screen.x, 2);
    // A line of font size 10 is 1 world unit high: its width in pixels shrinks with distance.
    const float pixelsPerUnit =
        float(GetEngine().ScreenHeight()) / (2 * std::tan(30.0f * 3.14159265f / 180) * screen.z);
    // Four glyphs, each narrower than the line is high, stay under 4 units together. With a screen
    // 960 high and the text about 15.3 units deep, a unit is about 54 pixels, so the width must
    // lie between about 54 and 217.
    EXPECT_GT(x1 - x0, 1.0f * pixelsPerUnit);
    EXPECT_LT(x1 - x0, 4.0f * pixelsPerUnit);
}

} // namespace
