/*
 * Loads formations from a scene file and checks that the fields reach the components and the cubes
 * reach the render frame. The fixture writes a small content folder with a manifest and one scene,
 * and the tests load that scene by name. One test collects a frame with playing off and compares
 * the cubes with points evaluated directly from the loaded components; the other lets the scene
 * play and expects none.
 */
#include "game/GameTypes.h"
#include "game/crowd/BoxCrowdFormation.h"
#include "game/crowd/FormationRenderer.h"
#include "game/crowd/RadialCrowdFormation.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/serialization/Content.h"
#include "tests/engine/serialization/ContentFiles.h"
#include "tests/game/formation/FormationHelpers.h"
#include "tests/support/EngineFixture.h"

#include <vector>

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using engine::testing::ContentFolder;

namespace {

// The second renderer leaves out _gizmoColor on purpose of the test below, which expects a field
// absent from the file to keep its zero colour. The ring has no position, so its cubes are
// compared with its points directly.
constexpr const char* FormationScene = R"({"Objects": [
  {"Name": "Tutorial group", "Position": {"x": 2, "y": 0, "z": 6},
   "Components": [
     {"Type": "BoxCrowdFormation",
      "Fields": {"_noise": 0, "Spread": 1.5, "_unitWidth": 3, "_unitDepth": 2, "_hollow": false, "_nthOffset": 0.5}},
     {"Type": "FormationRenderer",
      "Fields": {"_unitGizmoSize": {"x": 0.4, "y": 1.8, "z": 0.4}, "_gizmoColor": {"r": 0, "g": 1, "b": 0, "a": 0.6}}}]},
  {"Name": "Ring",
   "Components": [
     {"Type": "RadialCrowdFormation",
      "Fields": {"_noise": 0.2, "Spread": 1, "_amount": 7, "_radius": 2, "_radiusGrowthMultiplier": 0,
                 "_rotations": 1, "_rings": 2, "_ringOffset": 1, "_nthOffset": 0.3}},
     {"Type": "FormationRenderer", "Fields": {"_unitGizmoSize": {"x": 1, "y": 1, "z": 1}}}]}
]})";

class FormationSceneTest : public engine::testing::EngineTest {
protected:
    FormationSceneTest() {
        // The types are registered before a scene is loaded, since the file refers to components
        // by type name. Likewise both files are written before the manifest is read.
        RegisterGameTypes();
        engine::Content::Current().SetRoot(Files.Root());
        Files.Write("manifest.json", R"({"Scenes": ["Formations"]})");
        Files.Write("scenes/Formations.json", FormationScene);
        engine::Content::Current().LoadManifest();
    }
    // Roots come in the order of the scene file: 0 is the tutorial group and 1 the ring. An index
    // past the end throws through at().
    GameObject& Root(size_t index) { return *GetEngine().Scenes().ActiveScene().Roots().at(index); }

    // Being a member, the folder exists before the constructor body asks for its root.
    ContentFolder Files;
};

// What `--scene NAME` does: stop playing, load the one scene, and draw the frame with its gizmos.
TEST_F(FormationSceneTest, APlacedFormationLoadsWithItsFieldsAndThePreviewDrawsItsCubes) {
    GetEngine().GetSystem<engine::RenderSystem>().SetPlaying(false);
    GetEngine().Scenes().LoadSceneNow("Formations");
    auto* box = Root(0).GetComponent<BoxCrowdFormation>();
    auto* radial = Root(1).GetComponent<RadialCrowdFormation>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(radial, nullptr);
    const std::vector<Vector3> boxPoints = AllPoints(*box);
    const std::vector<Vector3> ringPoints = AllPoints(*radial);
    ASSERT_EQ(boxPoints.size(), 6u);
    // Index 1 is x = 0, z = 1, so the cell is (0 - 1.5 + 0.5, 1 - 1) = (-1, 0), and noise and
    // spread turn it into (-0.75, 0, 0.75).
    ExpectNear(boxPoints[1], Displaced({-1.0f, 0, 0}, 0, 1.5f), "box", 1); // odd row shifted by 0.5
    EXPECT_EQ(ringPoints.size(), 8u);                                      // 2 rings of 4

    engine::RenderFrame frame;
    frame.Collect(GetEngine());
    // Six box cubes come first, then the ring's eight, so index 13 below is the ring's point 7.
    ASSERT_EQ(frame.Gizmos.size(), 14u);
    EXPECT_EQ(frame.Gizmos[0].Center, Vector3(2, 0, 6) + boxPoints[0] + Vector3(0, 0.9f, 0));
    EXPECT_EQ(frame.Gizmos[0].Size, Vector3(0.4f, 1.8f, 0.4f));
    EXPECT_EQ(frame.Gizmos[0].Color, Color(0, 1, 0, 0.6f));
    EXPECT_EQ(frame.Gizmos[13].Center, ringPoints[7] + Vector3(0, 0.5f, 0));
    EXPECT_EQ(frame.Gizmos[13].Color, Color(0, 0, 0, 0));
}

TEST_F(FormationSceneTest, PlayingTheSceneDrawsNoCubes) {
    GetEngine().Scenes().LoadSceneNow("Formations");
    StepFrames(3);
    engine::RenderFrame frame;
    frame.Collect(GetEngine());
    EXPECT_TRUE(frame.Gizmos.empty());
}

} // namespace
