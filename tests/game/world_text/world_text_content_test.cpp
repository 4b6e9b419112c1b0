/*
 * Loads the two shipped floating-text lists through the content system and plays them from a
 * manager on a canvas instantiated from a template. The fixture fills its own content folder with
 * the lists and the template, then makes that folder the content root, so the test can load the
 * canvas by name. The test shows one small and one big text and steps time until both have
 * expired.
 */
#include "game/GameTypes.h"
#include "game/floating_text/InteractivityManager.h"

#include "engine/core/GameObject.h"
#include "engine/feedback/FloatingTextEffect.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/serialization/Content.h"
#include "tests/engine/serialization/ContentFiles.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using engine::FeedbackPlayer;
using engine::FloatingTextEffect;
using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;
using engine::testing::ContentFolder;

namespace {

// The manager as a level places it: on the canvas object, its two players and the anchor as children, the
// players' floating texts from the shipped effect lists. The canvas is created before its children.
constexpr const char* CanvasTemplate = R"({
  "Name": "Canvas",
  "Components": [{"Type": "InteractivityManager", "Fields": {
    "FB_SmallText": "Canvas/FB_SmallText", "FB_BigText": "Canvas/FB_BigText", "BigTextPos": "Canvas/BigTextPos",
    "RandomTexts": ["Nice!", "Great!", "Wow!"]}}],
  "Children": [
    {"Name": "FB_SmallText", "Components": [{"Type": "FeedbackPlayer", "Fields": {"List": "WorldSmallText"}}]},
    {"Name": "FB_BigText", "Components": [{"Type": "FeedbackPlayer", "Fields": {"List": "WorldBigText"}}]},
    {"Name": "BigTextPos", "Position": {"x": 0, "y": 6, "z": 8}}
  ]
})";

class WorldTextContentTest : public engine::testing::EngineTest {
protected:
    WorldTextContentTest() {
        RegisterGameTypes();
        for (const char* asset : {"WorldSmallText", "WorldBigText"}) {
            const std::string file = std::string("assets/") + asset + ".json";
            // The lists are read from the content directory at run time, so a change to the
            // shipped files shows up here. engine::Files is spelled out because plain Files names
            // the fixture's member.
            Files.Write(file, engine::Files::ReadAllText(std::string(IDLESHOP_CONTENT_DIR) + "/" + file));
        }
        Files.Write("templates/Canvas.json", CanvasTemplate);
        World.LoadScene("Level", [] {});
        engine::Content::Current().SetRoot(Files.Root());
    }

    ContentFolder Files;
};

TEST_F(WorldTextContentTest, TheShippedEffectListsServeAManagerOnTheCanvas) {
    GameObject& canvas = Instantiate(engine::Resources::Load("Canvas"));
    // A manager created without its small player logs an error, so a count of zero also covers
    // that reference in the template.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
    auto& manager = *canvas.GetComponent<InteractivityManager>();
    EXPECT_EQ(InteractivityManager::im.Get(), &manager);
    auto* small = canvas.GetTransform().Find("FB_SmallText")->GetGameObject().GetComponent<FeedbackPlayer>();
    auto* big = canvas.GetTransform().Find("FB_BigText")->GetGameObject().GetComponent<FeedbackPlayer>();

    manager.Play_IMSmallText(Vector3{1, 0, 4}, "+3$");
    ASSERT_EQ(small->GetEffect<FloatingTextEffect>()->Shown().size(), 1u);
    EXPECT_EQ(small->GetEffect<FloatingTextEffect>()->Shown()[0]->GetText(), "+3$");

    manager.SpawnBigText(true, "Level up!", Vector3{});
    FloatingTextEffect& bigText = *big->GetEffect<FloatingTextEffect>();
    ASSERT_EQ(bigText.Shown().size(), 1u);
    EXPECT_EQ(bigText.Shown()[0]->GetText(), "Level up!");
    // The point passed in was zero; the text stands at the anchor instead, whose (0, 6, 8) is also
    // its world position under a canvas that gives none.
    EXPECT_EQ(bigText.Shown()[0]->GetTransform().Position(), (Vector3{0, 6, 8}));

    const std::string picked = manager.GetRandomText();
    EXPECT_TRUE(picked == "Nice!" || picked == "Great!" || picked == "Wow!") << picked;

    // Two seconds must outlast the lifetimes in both shipped lists; a longer one set there fails
    // the checks below.
    StepSeconds(2);
    EXPECT_TRUE(small->GetEffect<FloatingTextEffect>()->Shown().empty());
    EXPECT_TRUE(bigText.Shown().empty());
}

} // namespace
