/*
 * Loads scenes and templates from JSON files written by the test and checks the components that
 * come out of them, or the error that comes instead. Files go into a temporary content folder
 * which is set as the content root; the manifest is loaded next, and then a scene is loaded by
 * name. Errors arrive in two ways: loading a scene logs them, while instantiating a template
 * throws a ContentException.
 */
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/serialization/Content.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/serialization/ContentFiles.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using engine::testing::ContentFolder;
using engine::testing::EngineTest;

namespace {

class EngineTypesTest : public EngineTest {
protected:
    // `Files` is a member, so its folder already exists when this body runs. GoogleTest makes a
    // new fixture for each test, which therefore starts with an empty folder.
    EngineTypesTest() { Content::Current().SetRoot(Files.Root()); }
    ContentFolder Files;
};

// A level-like scene written only with the engine's own component and asset types.
TEST_F(EngineTypesTest, AScenePlacesRenderersCamerasCanvasCollidersAndAgentsFromFiles) {
    // The manifest names the scene without folder or extension: "Level" stands for
    // scenes/Level.json. Assets are referred to the same way, as "Grass" and "Sans" are below.
    Files.Write("manifest.json", R"({"Scenes": ["Level"]})");
    Files.Write("assets/Grass.json",
                R"({"Type": "Material", "Fields": {"Color": {"r": 0.4, "g": 0.7, "b": 0.3, "a": 1}}})");
    Files.Write("assets/Sans.json", R"({"Type": "Font", "Fields": {"Path": "fonts/sans.ttf"}})");
    Files.Write("scenes/Level.json", R"({"Objects": [
      {"Name": "Ground", "Components": [
        {"Type": "MeshRenderer", "Fields": {"Mesh": "Plane", "Material": "Grass"}},
        {"Type": "NavMeshSurface", "Fields": {"Size": {"x": 20, "y": 0, "z": 20}}}]},
      {"Name": "Camera", "Tag": "MainCamera", "Components": [
        {"Type": "Camera", "Fields": {"FieldOfView": 40}},
        {"Type": "VirtualCamera", "Fields": {"Priority": 20}}]},
      {"Name": "Shop", "Components": [
        {"Type": "BoxCollider", "Fields": {"IsTrigger": true, "Size": {"x": 2, "y": 1, "z": 3}}}]},
      {"Name": "Customer", "Components": [
        {"Type": "CapsuleCollider", "Fields": {"Direction": "Z"}},
        {"Type": "NavMeshAgent", "Fields": {"Speed": 5, "AvoidancePriority": 150}}]},
      {"Name": "Canvas", "Components": [{"Type": "Canvas", "Fields": {"MatchWidthOrHeight": 1}}],
       "Children": [{"Name": "Money", "Components": [
         {"Type": "RectTransform", "Fields": {"AnchorMin": {"x": 0.5, "y": 1}, "AnchorMax": {"x": 0.5, "y": 1}}},
         {"Type": "Text", "Fields": {"Text": "12$", "Font": "Sans", "FontSize": 60, "Alignment": "UpperCenter"}}]}]}
    ]})");
    // Has to come after the files are written and before the scene is asked for by name.
    Content::Current().LoadManifest();
    GetEngine().Scenes().LoadSceneNow("Level");
    // Whatever was logged is reported with its text first, so a field that failed to load explains
    // itself before the checks below dereference a missing component.
    for (const auto& e : Logs().Entries())
        ADD_FAILURE() << e.Message;
    ASSERT_FALSE(Logs().Contains("failed", LogLevel::Error));

    const auto& roots = GetEngine().Scenes().ActiveScene().Roots();
    // Five, not six: Money is a child of Canvas and no root. The indices below follow the order of
    // the objects in the file.
    ASSERT_EQ(roots.size(), 5u);
    auto& ground = *roots[0]->GetComponent<MeshRenderer>();
    EXPECT_EQ(ground.Mesh(), PrimitiveMesh::Plane);
    // The green of Grass.json, so this also shows that the material name was resolved to the
    // asset.
    EXPECT_NEAR(ground.DrawColor().g, 0.7f, 1e-6);
    EXPECT_EQ(roots[0]->GetComponent<NavMeshSurface>()->Size.x, 20);
    EXPECT_EQ(roots[1]->GetComponent<Camera>()->FieldOfView(), 40);
    EXPECT_EQ(roots[1]->GetComponent<VirtualCamera>()->Priority(), 20);
    EXPECT_TRUE(roots[2]->GetComponent<BoxCollider>()->IsTrigger);
    EXPECT_EQ(roots[3]->GetComponent<CapsuleCollider>()->Direction, CapsuleAxis::Z);
    EXPECT_EQ(roots[3]->GetComponent<NavMeshAgent>()->Speed, 5);
    EXPECT_EQ(roots[3]->GetComponent<NavMeshAgent>()->AvoidancePriority(), 99); // clamped like the setter
    auto& money = *roots[4]->GetTransform().GetChild(0).GetGameObject().GetComponent<Text>();
    EXPECT_EQ(money.GetText(), "12$");
    EXPECT_EQ(money.FontSize(), 60);
    EXPECT_EQ(money.GetFont()->Path, "fonts/sans.ttf");
    EXPECT_EQ(money.Alignment(), TextAnchor::UpperCenter);
}

TEST_F(EngineTypesTest, AnUnknownMeshNameIsAContentErrorAndLeavesNothingBuilt) {
    Files.Write("manifest.json", R"({"Scenes": ["Bad"]})");
    Files.Write(
        "scenes/Bad.json",
        R"({"Objects": [{"Name": "Box", "Components": [{"Type": "MeshRenderer", "Fields": {"Mesh": "Torus"}}]}]})");
    Content::Current().LoadManifest();
    // Does not throw for bad content: the error goes to the log, and the test carries on to look
    // at the scene.
    GetEngine().Scenes().LoadSceneNow("Bad");
    EXPECT_TRUE(Logs().Contains("field 'MeshRenderer.Mesh'", LogLevel::Error));
    // The object itself is valid and only its mesh name is wrong, yet no half-built Box may stay
    // behind.
    EXPECT_TRUE(GetEngine().Scenes().ActiveScene().Roots().empty());
}

// Values that would hang the level load or take all memory are content errors naming the file and the field;
// values up to the bounds load.
TEST_F(EngineTypesTest, ContentValuesBeyondTheirBoundsAreRefusedNamingTheFileAndTheField) {
    struct Case {
        std::string Component;
        // The JSON object put as it stands after "Fields" in the template.
        std::string Fields;
        std::string Refused; // empty: loads
    };
    const std::string agent = "field 'NavMeshAgent.Radius': ";
    const std::string player = "field 'AnimationPlayer.Layers': ";
    // The bounds are inclusive: a radius from 0 to 10 loads and 10.5 does not, 32 layers load and
    // 33 do not. Infinity and NaN are written as strings because JSON has no number for them.
    const Case cases[] = {
        {"NavMeshAgent", R"({"Radius": 100000})", agent},
        {"NavMeshAgent", R"({"Radius": 10.5})", agent},
        {"NavMeshAgent", R"({"Radius": -0.5})", agent},
        {"NavMeshAgent", R"({"Radius": "Infinity"})", agent},
        {"NavMeshAgent", R"({"Radius": "NaN"})", agent},
        {"NavMeshAgent", R"({"Radius": 10})", ""},
        {"NavMeshAgent", R"({"Radius": 0})", ""},
        {"AnimationPlayer", R"({"Layers": 100000000})", player},
        {"AnimationPlayer", R"({"Layers": 33})", player},
        {"AnimationPlayer", R"({"Layers": 32})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Component + " " + c.Fields);
        // The cases share one template name, so the root is set anew, an empty scene loaded and
        // the file rewritten before each load.
        Content::Current().SetRoot(Files.Root());
        World.LoadScene("S", [] {});
        // For the radius of 10 this gives {"Name": "Odd", "Components": [{"Type": "NavMeshAgent",
        // "Fields": {"Radius": 10}}]}.
        Files.Write("templates/Odd.json", R"({"Name": "Odd", "Components": [{"Type": ")" + c.Component +
                                              R"(", "Fields": )" + c.Fields + "}]}");
        std::string error;
        try {
            Instantiate(Resources::Load("Odd"));
        } catch (const ContentException& e) {
            // Stays empty when the template loads, which is what a case without `Refused` expects.
            error = e.what();
        }
        if (c.Refused.empty()) {
            EXPECT_EQ(error, "");
        } else {
            // Only the start of the message is fixed: file, object and field. The wording of the
            // reason after it may change; it is printed if the check fails.
            EXPECT_TRUE(error.starts_with(Files.Root() + "/templates/Odd.json: object 'Odd', " + c.Refused))
                << error;
        }
    }
}

} // namespace
