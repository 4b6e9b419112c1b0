// Drawing into the offscreen framebuffer of a hidden GL context: meshes, lighting, lines, quads and text.
#include "app/PrimitiveMeshes.h"
#include "app/Renderer.h"
#include "app/Window.h"
#include "engine/core/Log.h"
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

using engine::Color;
using engine::Vector3;

// Channels run from 0 to 255; alpha is dropped when a pixel is read.
struct Rgb {
    int r, g, b;
};

// The window and renderer are static, so the tests of this suite share one GL context. The test
// framework builds a new fixture object for each test, so frame and image start fresh and no
// drawing carries over from one test to the next.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window = std::make_unique<app::Window>(app::WindowSettings{.Mode = app::WindowMode::Hidden});
        renderer = std::make_unique<app::Renderer>();
    }
    static void TearDownTestSuite() {
        // The renderer goes before the window, the reverse of how they were made, so that it is
        // released while the window's GL context still exists.
        renderer.reset();
        window.reset();
    }

    // The 200 by 300 size must agree with the aspect ratio given to the projection and with the
    // pixel positions written out in the tests. The camera stands at z -5, so a larger world z is
    // farther away: a point at z 0 is moved to 5, then flipped to -5, which is in front of the
    // view.
    RenderTest() {
        frame.Width = 200;
        frame.Height = 300;
        frame.Background = {0, 0, 0, 1};
        // Looking along +z from 5 units back (view space looks down -z).
        frame.ViewProjection = engine::Matrix4x4::Perspective(60, 200.0f / 300.0f, 0.3f, 100) *
                               engine::Matrix4x4::Scale({1, 1, -1}) * engine::Matrix4x4::Translate({0, 0, 5});
    }

    // At reads the image of the last call, so a test has to call this again after changing the
    // frame.
    void Draw() {
        renderer->Draw(frame);
        image = renderer->ReadBack();
    }
    // Pixel at x, y counted from the bottom left, as the engine counts.
    Rgb At(int x, int y) const {
        // The image holds its top row first, four bytes to a pixel, so y is flipped. In a 200 by
        // 300 image, At(17, 250) reads row 49 and starts at byte (49 * 200 + 17) * 4 = 39268. x
        // and y must lie inside the image.
        const std::size_t i =
            (std::size_t(image.Height - 1 - y) * std::size_t(image.Width) + std::size_t(x)) * 4;
        return {image.Rgba[i], image.Rgba[i + 1], image.Rgba[i + 2]};
    }
    int CountWhere(bool (*test)(Rgb)) const {
        int n = 0;
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x)
                n += test(At(x, y)) ? 1 : 0;
        return n;
    }

    static inline std::unique_ptr<app::Window> window;
    static inline std::unique_ptr<app::Renderer> renderer;
    app::FrameDrawing frame;
    app::Image image;
};

TEST_F(RenderTest, EmptyFrameIsTheBackground) {
    frame.Background = {0.2f, 0.4f, 0.6f, 1};
    Draw();
    ASSERT_EQ(image.Width, 200);
    ASSERT_EQ(image.Height, 300);
    const Rgb c = At(17, 250);
    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(c.r, 51, 1);
    EXPECT_NEAR(c.g, 102, 1);
    EXPECT_NEAR(c.b, 153, 1);
}

TEST_F(RenderTest, MeshesOfEachKindAreDrawnInTheirColourWithLitFacesBrighter) {
    // Red box left, green sphere right, each facing the camera.
    frame.Meshes.Add(engine::PrimitiveMesh::Box,
                     engine::Matrix4x4::TRS({-1, 0, 0}, engine::Quaternion::Identity(), {1, 1, 1}),
                     Color(1, 0, 0));
    frame.Meshes.Add(engine::PrimitiveMesh::Sphere,
                     engine::Matrix4x4::TRS({1, 0, 0}, engine::Quaternion::Identity(), {1, 1, 1}),
                     Color(0, 1, 0));
    frame.Meshes.Add(engine::PrimitiveMesh::Capsule,
                     engine::Matrix4x4::TRS({0, 2, 0}, engine::Quaternion::Identity(), {0.5f, 0.5f, 0.5f}),
                     Color(0, 0, 1));
    Draw();
    // Screen centre is x 100, y 150; one unit at 5 units away is about 300 / (2 * tan 30 * 5) = 52 px.
    const Rgb box = At(100 - 52, 150), sphere = At(100 + 52, 150), capsule = At(100, 150 + 104);
    // Lighting changes the strength of a colour, so these bounds ask only which channel dominates,
    // not for exact values.
    EXPECT_GT(box.r, 100);
    EXPECT_LT(box.g, 20);
    EXPECT_GT(sphere.g, 100);
    EXPECT_LT(sphere.r, 20);
    EXPECT_GT(capsule.b, 100);
    EXPECT_LT(capsule.r, 20);
    // Outside the shapes: background.
    EXPECT_EQ(At(5, 5).r + At(5, 5).g + At(5, 5).b, 0);

    // The same box turned to show its top: the upward face, towards the light, is brighter than the
    // face turned away from it.
    frame.Clear();
    frame.Light.TowardsLight = {0, 1, 0};
    frame.Meshes.Add(engine::PrimitiveMesh::Box,
                     engine::Matrix4x4::TRS({0, 0, 0}, engine::Quaternion::Euler(30, 0, 0), {2, 2, 2}),
                     Color(1, 1, 1));
    Draw();
    // The 30 degree tilt puts the edge between the two visible faces about 26 px below the centre.
    // The pixel 40 above the centre is therefore on the face tilted up to the light, and the one
    // 30 below it is on the face that points down.
    const Rgb top = At(100, 150 + 40), front = At(100, 150 - 30);
    EXPECT_GT(top.r, front.r + 20);
}

// A round mesh a few pixels wide on screen is drawn from its coarsest level, one filling much of the view
// from a finer one; without the projection's focal length every mesh is drawn at its finest.
TEST_F(RenderTest, RoundMeshesAreDrawnAtTheLevelOfDetailTheirSizeOnScreenNeeds) {
    auto drawSphere = [&](float scale, float focalLength) {
        frame.Clear();
        frame.FocalLength = focalLength;
        frame.Meshes.Add(
            engine::PrimitiveMesh::Sphere,
            engine::Matrix4x4::TRS({0, 0, 0}, engine::Quaternion::Identity(), {scale, scale, scale}),
            Color(0, 1, 0));
        Draw();
        EXPECT_GT(At(100, 150).g, 100) << "the sphere covers the middle of the view";
        return renderer->Counts().Vertices;
    };
    const float focal = 1 / std::tan(30.0f * 3.14159265f / 180); // the test's 60-degree view
    const auto indices = [](std::size_t level) {
        return static_cast<long long>(
            app::BuildPrimitiveMesh(engine::PrimitiveMesh::Sphere, level).Indices.size());
    };
    const long long small = drawSphere(0.1f, focal), big = drawSphere(2.0f, focal),
                    unknown = drawSphere(0.1f, 0);
    EXPECT_EQ(small, indices(0)); // about 2.6 px across its radius
    EXPECT_GT(big, small);
    EXPECT_EQ(unknown, indices(app::DetailLevels - 1));
    EXPECT_EQ(renderer->Counts().DrawCalls, 1);
}

TEST_F(RenderTest, NearerMeshHidesFartherOneWhateverTheOrder) {
    // The nearer box is added first, so drawing in list order without a depth test would let the
    // plane paint over it.
    frame.Meshes.Add(engine::PrimitiveMesh::Box,
                     engine::Matrix4x4::TRS({0, 0, -1}, engine::Quaternion::Identity(), {1, 1, 1}),
                     Color(1, 0, 0));
    frame.Meshes.Add(engine::PrimitiveMesh::Plane,
                     engine::Matrix4x4::TRS({0, 0, 2}, engine::Quaternion::Euler(-90, 0, 0), {1, 1, 1}),
                     Color(0, 0, 1));
    Draw();
    EXPECT_GT(At(100, 150).r, 100);
    EXPECT_LT(At(100, 150).b, 20);
    // The plane is 7 units from the camera, where one unit is about 37 px. This pixel is thus some
    // 2.2 units left of and 3 below the centre, well clear of the box.
    EXPECT_GT(At(20, 40).b, 100); // the plane, which faces the camera, fills the rest
}

TEST_F(RenderTest, TranslucentMeshBlendsOverWhatIsBehind) {
    frame.Background = {0, 0, 1, 1};
    // The light comes from the camera's side, so the face being sampled is lit and its red is
    // strong enough to measure.
    frame.Light.TowardsLight = {0, 0, -1};
    frame.Meshes.Add(engine::PrimitiveMesh::Box,
                     engine::Matrix4x4::TRS({0, 0, 0}, engine::Quaternion::Identity(), {1, 1, 1}),
                     Color(1, 0, 0, 0.5f));
    Draw();
    const Rgb c = At(100, 150);
    // An opaque box would leave no blue and an undrawn one no red, so both channels together prove
    // the blend. An even mix would leave blue at about 128.
    EXPECT_GT(c.r, 60);
    EXPECT_GT(c.b, 60);
}

TEST_F(RenderTest, LinesAndQuadsAreDrawn) {
    // The two entries are the ends of one line, which runs past both sides of the view.
    frame.Lines.push_back({{-10, 0, 0}, Color(1, 1, 0)});
    frame.Lines.push_back({{10, 0, 0}, Color(1, 1, 0)});
    app::Quad q;
    // Overlay corners are pixels from the bottom left, in the order lower left, lower right, upper
    // right, upper left.
    q.Corners = {engine::Vector2{10, 250}, {60, 250}, {60, 290}, {10, 290}};
    q.Colour = {0, 1, 1, 1};
    frame.Overlay.push_back(q);
    Draw();
    int yellow = 0;
    // The line falls on the middle of the image, but which pixel row it fills depends on
    // rasterisation, so a band of 20 rows is searched.
    for (int y = 140; y < 160; ++y)
        yellow += At(100, y).r > 200 && At(100, y).g > 200 ? 1 : 0;
    EXPECT_GE(yellow, 1);
    const Rgb inside = At(30, 270), outside = At(70, 270);
    // Overlay quads are not lit, so the colour comes through exactly.
    EXPECT_EQ(inside.g, 255);
    EXPECT_EQ(inside.b, 255);
    EXPECT_EQ(outside.g, 0);
}

TEST(SceneScale, FullUpToTheScenePixelBudgetThenKeepsTheSceneWithinIt) {
    EXPECT_EQ(app::SceneScaleFor(540, 960), 1);
    EXPECT_EQ(app::SceneScaleFor(1080, 1920), 1);
    EXPECT_EQ(app::SceneScaleFor(200, 300), 1);
    EXPECT_EQ(app::SceneScaleFor(0, 0), 1);
    for (auto [width, height] : {std::pair{1440, 2560}, std::pair{2160, 3840}, std::pair{3000, 1000}}) {
        const float scale = app::SceneScaleFor(width, height);
        EXPECT_LT(scale, 1);
        EXPECT_NEAR(float(width) * scale * float(height) * scale, float(app::MaxScenePixels),
                    0.01f * float(app::MaxScenePixels));
    }
}

// On a target over the budget the scene is drawn smaller and filtered up to the whole frame, and the overlay
// over it at full resolution: a quad's edge stays one pixel sharp, and the read-back is the full size.
TEST_F(RenderTest, LargeFrameScalesTheSceneUpAndKeepsTheOverlaySharp) {
    frame.Width = 1440;
    frame.Height = 2160;
    frame.ViewProjection = engine::Matrix4x4::Perspective(60, 1440.0f / 2160.0f, 0.3f, 100) *
                           engine::Matrix4x4::Scale({1, 1, -1}) * engine::Matrix4x4::Translate({0, 0, 5});
    frame.Meshes.Add(engine::PrimitiveMesh::Box,
                     engine::Matrix4x4::TRS({0, 0, 0}, engine::Quaternion::Identity(), {1, 1, 1}),
                     Color(1, 0, 0));
    app::Quad q;
    q.Corners = {engine::Vector2{100, 100}, {300, 100}, {300, 200}, {100, 200}};
    q.Colour = {0, 1, 0, 1};
    frame.Overlay.push_back(q);
    Draw();
    ASSERT_EQ(image.Width, 1440);
    ASSERT_EQ(image.Height, 2160);
    EXPECT_GT(At(720, 1080).r, 100); // the box, in the middle
    EXPECT_EQ(At(99, 150).g, 0);
    EXPECT_EQ(At(100, 150).g, 255);
    EXPECT_EQ(At(299, 150).g, 255);
    EXPECT_EQ(At(300, 150).g, 0);
    // Back to a small frame: the scene at full resolution again.
    frame.Width = 200;
    frame.Height = 300;
    frame.Overlay.clear();
    Draw();
    ASSERT_EQ(image.Width, 200);
    EXPECT_GT(At(100, 150).r, 100);
}

TEST_F(RenderTest, TextDrawsItsRunsInsideItsBoxOnly) {
    // "1.5K $" with a smaller K and a red dollar, centred in its box.
    const auto runs =
        engine::ParseRichText("1.5<size=60%>K</size> <color=#FF0000>$</color>", 40, Color::White());
    renderer->Text().Layout(runs, nullptr, {20, 200, 160, 60}, engine::TextAnchor::MiddleCenter,
                            frame.Overlay);
    // There is one quad for each run, not for each glyph: "1.5", the small K, the space and the
    // dollar.
    ASSERT_EQ(frame.Overlay.size(), 4u);
    Draw();
    int light = 0, lightOutside = 0, red = 0;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            const Rgb c = At(x, y);
            const bool isLight = c.r > 180 && c.g > 180 && c.b > 180;
            // The box covers y 200 to 260; 5 px are allowed above and below it, none at the sides.
            const bool inBox = x >= 20 && x < 180 && y >= 195 && y < 265;
            light += isLight && inBox ? 1 : 0;
            lightOutside += isLight && !inBox ? 1 : 0;
            // Smoothed edge pixels may pass neither the light nor the red test, so the counts
            // below are only lower bounds.
            red += c.r > 180 && c.g < 60 ? 1 : 0;
        }
    EXPECT_GT(light, 100);
    EXPECT_EQ(lightOutside, 0);
    EXPECT_GT(red, 20);
}

TEST_F(RenderTest, TextAnchorsPlaceLinesAroundTheBox) {
    // Two lines at the upper left, then the same at the lower right: the glyphs move to that corner.
    const auto runs = engine::ParseRichText("AB\nCD", 30, Color::White());
    // Lays the text out without drawing it and returns the rectangle around its quads. It relies
    // on corner 0 being the lower left and corner 2 the upper right. The overlay is cleared first,
    // so its size afterwards is that of the latest call alone.
    auto bounds = [&](engine::TextAnchor anchor, engine::Rect box = {10, 10, 180, 280}) {
        frame.Overlay.clear();
        renderer->Text().Layout(runs, nullptr, box, anchor, frame.Overlay);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const app::Quad& q : frame.Overlay) {
            x0 = std::min(x0, q.Corners[0].x);
            y0 = std::min(y0, q.Corners[0].y);
            x1 = std::max(x1, q.Corners[2].x);
            y1 = std::max(y1, q.Corners[2].y);
        }
        return engine::Rect::MinMax({x0, y0}, {x1, y1});
    };
    const engine::Rect upperLeft = bounds(engine::TextAnchor::UpperLeft);
    EXPECT_EQ(frame.Overlay.size(), 2u);
    // The default box spans x 10 to 190 and y 10 to 290, which gives the edges expected here and
    // for the lower right.
    EXPECT_NEAR(upperLeft.XMin(), 10, 1);
    EXPECT_NEAR(upperLeft.YMax(), 290, 1);
    EXPECT_GT(upperLeft.height, 50); // two lines of 30 px
    const engine::Rect lowerRight = bounds(engine::TextAnchor::LowerRight);
    EXPECT_NEAR(lowerRight.XMax(), 190, 1);
    EXPECT_NEAR(lowerRight.YMin(), 10, 1);
    // A zero-size box centres the text on its point (world texts).
    const engine::Rect centred = bounds(engine::TextAnchor::MiddleCenter, {100, 150, 0, 0});
    EXPECT_NEAR(centred.Center().x, 100, 2);
    EXPECT_NEAR(centred.Center().y, 150, 6); // glyph boxes hold the descent below the baseline
}

TEST_F(RenderTest, FontOfContentThatWillNotOpenFallsBackToTheDefaultWithOneError) {
    engine::LogCapture log;
    const engine::Font missing{"Title", "fonts/NoSuchFont.ttf"};
    const auto runs = engine::ParseRichText("42", 30, Color::White());
    for (int i = 0; i < 3; ++i)
        renderer->Text().Layout(runs, &missing, {10, 10, 180, 280}, engine::TextAnchor::MiddleCenter,
                                frame.Overlay);
    // Each of the three layouts still adds its quad, while the failed font is reported only the
    // first time.
    EXPECT_EQ(frame.Overlay.size(), 3u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("NoSuchFont.ttf", engine::LogLevel::Error));
}

TEST_F(RenderTest, SpriteThatWillNotLoadIsAPlainColourWithOneError) {
    engine::LogCapture log;
    const engine::Sprite sprite{"Coin", "sprites/no-such-coin.png"};
    EXPECT_EQ(renderer->Sprites().Get(&sprite), 0u);
    // The second request gives 0 again without another error, so a failed load is not reported
    // each time the sprite is drawn.
    EXPECT_EQ(renderer->Sprites().Get(&sprite), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("no-such-coin.png", engine::LogLevel::Error));
    EXPECT_EQ(renderer->Sprites().Get(nullptr), 0u);
}

TEST(TextRendererFont, MissingFontNamesThePath) {
    // This test does not use the fixture, so it makes its own window to have a GL context.
    auto window = std::make_unique<app::Window>(app::WindowSettings{.Mode = app::WindowMode::Hidden});
    try {
        app::TextRenderer text("/no/such/folder/DejaVuSans.ttf");
        (void)text;
        // Reached only if the constructor did not throw; a font path given directly has no
        // fallback.
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/folder/DejaVuSans.ttf"), std::string::npos)
            << e.what();
    }
}

} // namespace
