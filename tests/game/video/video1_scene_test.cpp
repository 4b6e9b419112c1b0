/*
 * Checks that Video1 works when it is loaded from scene content and not assembled in code. The
 * fixture writes a manifest and a small scene to a content folder, loads them through the engine,
 * and the test presses A and looks at the result. What matters here is that the path strings in
 * the component's fields resolve to the right objects and camera.
 */
#include "game/GameTypes.h"
#include "game/shop/Video1.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "engine/serialization/Content.h"
#include "tests/engine/serialization/ContentFiles.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SceneQuery.h"

using engine::GameObject;
using engine::KeyCode;
using engine::Vector3;
using engine::testing::ContentFolder;

namespace {

// The placement a level uses: the sets and the camera named by their paths.
constexpr const char* PresentationScene = R"({"Objects": [
  {"Name": "Main Camera", "Components": [{"Type": "CameraBrain"}]},
  {"Name": "Overview", "Position": {"x": 0, "y": 16, "z": -10},
   "Components": [{"Type": "VirtualCamera", "Fields": {"Priority": 10}}]},
  {"Name": "Shop close-up", "Position": {"x": 0, "y": 4, "z": 3},
   "Components": [{"Type": "VirtualCamera", "Fields": {"Priority": 0}}]},
  {"Name": "Canvas", "Children": [
    {"Name": "Upgrades", "Children": [{"Name": "Buy cars"}, {"Name": "Buy shop"}]},
    {"Name": "Money", "Children": [{"Name": "Label"}]},
    {"Name": "Banner", "Children": [{"Name": "Video button"}]}]},
  {"Name": "Presentation",
   "Components": [{"Type": "Video1", "Fields": {"ToHideWithA": ["Canvas/Upgrades", "Canvas/Money"],
                                                  "ToShowWithA": ["Canvas/Banner"],
                                                  "Camera": "Shop close-up"}}]}
]})";

// Each test gets its own content folder and a freshly loaded scene.
class Video1SceneTest : public engine::testing::EngineTest {
protected:
    Video1SceneTest() {
        // The order matters: the scene names the component by the string "Video1", so the game's
        // types are registered before loading, and both files are written under the root before
        // the manifest is read.
        RegisterGameTypes();
        engine::Content::Current().SetRoot(Files.Root());
        Files.Write("manifest.json", R"({"Scenes": ["Presentation"]})");
        Files.Write("scenes/Presentation.json", PresentationScene);
        engine::Content::Current().LoadManifest();
        GetEngine().Scenes().LoadSceneNow("Presentation");
    }
    GameObject& Find(const char* path) { return engine::testing::FindObject(GetEngine(), path); }

    // As a member it is constructed before the constructor body runs, so its root can be used
    // there, and it lasts as long as the test.
    ContentFolder Files;
};

TEST_F(Video1SceneTest, TheAKeyHidesThePanelAndTheLabelHandsOverTheViewAndShowsTheBanner) {
    auto& closeUp = *Find("Shop close-up").GetComponent<engine::VirtualCamera>();
    auto& brain = *Find("Main Camera").GetComponent<engine::CameraBrain>();
    GameObject& banner = Find("Canvas/Banner");
    // One frame lets the creation tweens bring the banner's child to zero and lets the brain take
    // up the overview's position.
    StepFrames(1);
    EXPECT_FALSE(banner.ActiveSelf());
    EXPECT_EQ(banner.GetTransform().GetChild(0).LocalScale(), Vector3(0, 0, 0));
    // The scene gives the main camera no position, so this value can only come from the overview,
    // whose priority 10 beats 0.
    EXPECT_EQ(brain.GetTransform().Position(), Vector3(0, 16, -10));

    World.PressKey(KeyCode::A);
    // Two sequences of 0.5 s are 30 frames each at 60 frames a second; 62 leaves a small margin.
    StepFrames(62);
    EXPECT_FALSE(Find("Canvas/Upgrades").ActiveSelf());
    EXPECT_FALSE(Find("Canvas/Money").ActiveSelf());
    EXPECT_EQ(Find("Canvas/Money").GetTransform().GetChild(0).LocalScale(), Vector3(0, 0, 0));
    EXPECT_TRUE(banner.ActiveSelf());
    EXPECT_EQ(banner.GetTransform().GetChild(0).LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(closeUp.Priority(), 100);
    EXPECT_EQ(brain.ActiveVirtualCamera(), &closeUp);
    EXPECT_EQ(brain.GetTransform().Position(), Vector3(0, 4, 3));
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 0);
}

} // namespace
