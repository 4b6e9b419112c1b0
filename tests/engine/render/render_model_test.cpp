/*
 * Builds small scenes in code and checks what a RenderFrame holds once it has been collected from
 * the engine: meshes, sprites, trails and the view of the main camera. All tests but the one about
 * materials end in such a collected frame; that one asks the renderers directly. Trails depend on
 * time, so their tests step frames between moving the object and collecting.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class RenderModelTest : public testing::EngineTest {
protected:
    // Collected into again and again within one test: a new Collect replaces the lists instead of
    // adding to them, or the second count of meshes below would be 5 and not 3.
    RenderFrame Frame;
    void Collect() { Frame.Collect(GetEngine()); }
};

TEST_F(RenderModelTest, ListsOnlyEnabledRenderersOfActiveObjects) {
    auto red = std::make_shared<Material>("Red", Color::Red());
    GameObject& parent = GameObject::Create("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    GameObject& box = GameObject::Create("Box", &parent.GetTransform());
    box.GetTransform().SetLocalPosition({1, 2, 3});
    box.AddComponent<MeshRenderer>(PrimitiveMesh::Box).SetMaterial(red);
    GameObject& hidden = GameObject::Create("Hidden", &parent.GetTransform());
    MeshRenderer& hiddenRenderer = hidden.AddComponent<MeshRenderer>(PrimitiveMesh::Sphere);
    // Two different ways to be left out: here the renderer is off on an active object, while "Off"
    // below has an enabled renderer on an inactive object.
    hiddenRenderer.SetEnabled(false);
    GameObject& body = GameObject::Create("Body");
    body.AddComponent<SkinnedMeshRenderer>(PrimitiveMesh::Capsule);
    GameObject& off = GameObject::Create("Off");
    off.AddComponent<MeshRenderer>(PrimitiveMesh::Cylinder);
    off.SetActive(false);

    Collect();
    // Stops the test on a wrong count, since the lines after it index into the list. They also
    // rely on Box being listed ahead of Body.
    ASSERT_EQ(Frame.Meshes.size(), 2u);
    EXPECT_EQ(Frame.Meshes[0].Mesh, PrimitiveMesh::Box);
    EXPECT_FALSE(Frame.Meshes[0].Skinned);
    EXPECT_EQ(Frame.Meshes[0].Color, Color::Red());
    // The mesh's own origin lands at the parent's (10, 0, 0) plus the local (1, 2, 3), so the
    // model matrix has to include the parent.
    EXPECT_EQ(Frame.Meshes[0].Model.MultiplyPoint3x4({}), Vector3(11, 2, 3));
    EXPECT_EQ(Frame.Meshes[1].Mesh, PrimitiveMesh::Capsule);
    EXPECT_TRUE(Frame.Meshes[1].Skinned);
    EXPECT_EQ(Frame.Meshes[1].Color, Color::White()); // no material

    // With both of these back there would be four meshes; destroying the box brings that to three
    // before a frame has run.
    hiddenRenderer.SetEnabled(true);
    off.SetActive(true);
    Object::Destroy(box);
    Collect();
    ASSERT_EQ(Frame.Meshes.size(), 3u); // destroyed at once for the render model
    // Lets the pending destruction finish, which must not change the count a second time.
    StepFrames(1);
    Collect();
    EXPECT_EQ(Frame.Meshes.size(), 3u);
    // Looking up mesh renderers does not find skinned ones.
    EXPECT_EQ(body.GetComponent<MeshRenderer>(), nullptr);
}

TEST_F(RenderModelTest, OwnMaterialIsACopyAndSwappingMaterialsShows) {
    auto normal = std::make_shared<Material>("Default", Color::White());
    auto selected = std::make_shared<Material>("Selected", Color::Yellow());
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    auto& ra = a.AddComponent<SkinnedMeshRenderer>();
    auto& rb = b.AddComponent<SkinnedMeshRenderer>();
    ra.SetMaterial(normal);
    rb.SetMaterial(normal);
    // GetMaterial gives this renderer a copy of its own, so the blue does not reach `normal`,
    // which `rb` still uses.
    ra.GetMaterial().SetColor(Color::Blue());
    EXPECT_EQ(normal->GetColor(), Color::White());
    EXPECT_EQ(ra.DrawColor(), Color::Blue());
    EXPECT_EQ(ra.GetMaterial().Name(), "Default");
    rb.SetMaterial(selected);
    // Compares pointers: assigning a material shares it, and no copy is made until GetMaterial is
    // called.
    EXPECT_EQ(rb.SharedMaterial(), selected);
    EXPECT_EQ(rb.DrawColor(), Color::Yellow());
    // After a swap, the own copy is made from the new material.
    ra.SetMaterial(selected);
    ra.GetMaterial().SetColor(Color::Green());
    EXPECT_EQ(selected->GetColor(), Color::Yellow());
}

TEST_F(RenderModelTest, SpriteColourIsTintedByItsMaterial) {
    GameObject& go = GameObject::Create("Sprite");
    auto& sprite = go.AddComponent<SpriteRenderer>();
    sprite.SetSprite(std::make_shared<Sprite>(Sprite{"Coin", "sprites/coin.png"}));
    sprite.SetColor({1, 0.5f, 1, 1});
    // The two colours multiply channel by channel: (1 * 0.5, 0.5 * 1, 1 * 1, 1 * 0.5) gives the
    // (0.5, 0.5, 1, 0.5) expected below.
    sprite.GetMaterial().SetColor({0.5f, 1, 1, 0.5f});
    Collect();
    ASSERT_EQ(Frame.Sprites.size(), 1u);
    EXPECT_EQ(Frame.Sprites[0].Color, Color(0.5f, 0.5f, 1, 0.5f));
    EXPECT_EQ(Frame.Sprites[0].Sprite->Path, "sprites/coin.png");
}

TEST_F(RenderModelTest, TrailFollowsItsObjectAndClearsWhenSwitchedOff) {
    GameObject& car = GameObject::Create("Car");
    GameObject& trailObject = GameObject::Create("Trail", &car.GetTransform());
    auto& trail = trailObject.AddComponent<TrailRenderer>();
    trail.SetLifetime(0.5f);
    trail.SetStartWidth(1);
    trail.SetEndWidth(0);
    for (int i = 0; i < 20; ++i) {
        // Only the parent moves, so the trail has to record world positions; its local position
        // never changes.
        car.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        StepFrames(1);
    }
    // Half a second at 60 frames a second: about 30 points would fit, but only 20 frames ran.
    EXPECT_EQ(trail.Points().size(), 20u);
    StepSeconds(0.6f); // standing still: the old points age out, one stays at the car
    EXPECT_EQ(trail.Points().size(), 1u);
    car.GetTransform().SetPosition({25, 0, 0});
    // The trail takes its points as frames run, so the move to 25 shows only after a step.
    StepFrames(1);
    Collect();
    ASSERT_EQ(Frame.Trails.size(), 1u);
    // Points run from the oldest to the newest, so the back is the head at the car, and the start
    // width belongs to that end.
    EXPECT_EQ(Frame.Trails[0].Points.back(), Vector3(25, 0, 0));
    EXPECT_FLOAT_EQ(Frame.Trails[0].Widths.back(), 1.0f);

    trailObject.SetActive(false);
    // Checked before another frame runs: switching the object off clears the points itself.
    EXPECT_TRUE(trail.Points().empty());
    Collect();
    EXPECT_TRUE(Frame.Trails.empty());
    trailObject.SetActive(true);
    StepFrames(1);
    EXPECT_EQ(trail.Points().size(), 1u); // starts afresh at the car, no streak from the old place
}

// A moving trail fades with age: its colour shows in full at the object and less and less towards its oldest
// point, none at all at its lifetime.
TEST_F(RenderModelTest, TrailFadesWithAgeFromItsHead) {
    GameObject& car = GameObject::Create("Car");
    auto& trail = car.AddComponent<TrailRenderer>();
    trail.SetLifetime(0.5f);
    for (int i = 0; i < 20; ++i) {
        car.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        StepFrames(1);
    }
    Collect();
    ASSERT_EQ(Frame.Trails.size(), 1u);
    const std::vector<float>& fades = Frame.Trails[0].Fades;
    // Fades run parallel to Points, one value for each, oldest first.
    ASSERT_EQ(fades.size(), Frame.Trails[0].Points.size());
    EXPECT_FLOAT_EQ(fades.back(), 1.0f);
    for (std::size_t i = 1; i < fades.size(); ++i)
        EXPECT_LT(fades[i - 1], fades[i]);
    EXPECT_LT(fades.front(), 0.6f); // 19 frames old: well over half its lifetime
    // FadeAt takes an age in seconds. At the lifetime of 0.5 it reaches zero, and for older ages
    // it stays there instead of going negative.
    EXPECT_FLOAT_EQ(trail.FadeAt(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(trail.FadeAt(2.0f), 0.0f);
}

TEST_F(RenderModelTest, FrameIsSeenThroughTheMainCamera) {
    Collect();
    EXPECT_FALSE(Frame.Camera.has_value());
    GameObject& other = GameObject::Create("Other");
    // An untagged camera made first: taking simply the first camera found would give the wrong
    // position and background below.
    other.AddComponent<Camera>();
    GameObject& main = GameObject::Create("Main");
    main.SetTag(Camera::MainCameraTag);
    main.GetTransform().SetPosition({0, 5, -5});
    main.AddComponent<Camera>().SetBackgroundColor(Color::Black());
    Collect();
    ASSERT_TRUE(Frame.Camera.has_value());
    EXPECT_EQ(Frame.Camera->Position, Vector3(0, 5, -5));
    EXPECT_EQ(Frame.Camera->Background, Color::Black());
    EXPECT_EQ(Frame.Camera->PixelWidth, 540);
    EXPECT_EQ(Frame.Camera->PixelHeight, 960);
}

} // namespace
} // namespace engine
