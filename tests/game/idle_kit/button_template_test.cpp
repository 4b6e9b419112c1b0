// The shipped upgrade-button template (content/templates/UpgradeButton.json), placed the way the game's panel
// places it: as the child "Body" of an object that carries the button component and points into it.
#include "tests/game/idle_kit/KitScene.h"

#include "engine/serialization/Content.h"
#include "engine/serialization/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "tests/engine/serialization/ContentFiles.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;

namespace {

// The references are paths that start at this object's own name and go through the child Body,
// which is the shipped template under another name. Renaming this object, the child or a part
// inside the template breaks them. Upgrade_Test is instead the name of the asset that the fixture
// writes.
constexpr const char* PanelButton = R"({
  "Name": "PanelButton",
  "Components": [
    {"Type": "RectTransform", "Fields": {"SizeDelta": {"x": 150, "y": 190}}},
    {"Type": "TestUpgradeButton", "Fields": {
      "buyButton": "PanelButton/Body", "backgroundImage": "PanelButton/Body", "mainImage": "PanelButton/Body/Icon",
      "levelCounter": "PanelButton/Body/Level", "coinCostCounter": "PanelButton/Body/Price",
      "shinyButton": "PanelButton/Body/ShinyButton", "shinyEffects": "PanelButton/Body/ShinyEffects",
      "buyIndicator": "PanelButton/Body/BuyIndicator", "fb_OnButtonSuccess": "PanelButton/Body/SuccessFeedback",
      "fb_OnButtonFail": "PanelButton/Body/FailFeedback", "UpgradeSO": "Upgrade_Test"}}
  ],
  "Children": [{"Template": "UpgradeButton", "Name": "Body"}]
})";

// 100 times 1.2 gives the price of 120 at level 1, and once more the 144 at level 2 that the tests
// expect.
constexpr const char* UpgradeTest = R"({"Type": "IncrementalUpgradeSO", "Fields": {
  "Sprite": "IconPeople", "ImageBackgroundColor": {"r": 0.3, "g": 0.62, "b": 0.95, "a": 1},
  "cost_Base": 100, "cost_Multiplier": 1.2, "MaxLevel": 6}})";

// Places the shipped template from real content files under a canvas, then keeps pointers to the
// button component and to Body for the tests.
class ButtonTemplateTest : public engine::testing::EngineTest {
protected:
    ButtonTemplateTest() {
        // The events and the wallet are static and outlive a test, so they are emptied here and
        // the events again in the destructor.
        IdleEvents::Meta::OnCoinsChanged.Clear();
        IdleEvents::Meta::OnCoinsPicked.Clear();
        Wallet::Money = 0;
        RegisterGameTypes();
        // The panel's JSON names the component by this string, so the type has to be registered
        // before the template is loaded.
        ComponentTypes::Register<TestButton>("TestUpgradeButton");
        // The shipped content, with the test's button beside it.
        std::filesystem::copy(IDLESHOP_CONTENT_DIR, Files.Root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        // Written after the copy, which overwrites files that already exist.
        Files.Write("templates/PanelButton.json", PanelButton);
        Files.Write("assets/Upgrade_Test.json", UpgradeTest);
        Content::Current().SetRoot(Files.Root());

        World.LoadScene("Panel", [] {});
        GameObject& canvasObject = GameObject::Create("Canvas");
        CanvasComponent = &canvasObject.AddComponent<Canvas>();
        CanvasComponent->SetReferenceResolution({540, 960});
        CanvasComponent->SetMatchWidthOrHeight(0.5f);
        // TestButton only announces the price through OnCoinsPicked. Without this handler a
        // purchase would raise the level and leave the money as it was.
        IdleEvents::Meta::OnCoinsPicked.Subscribe(&Wallet::Apply);
        GameObject& placed = Instantiate(Resources::Load("PanelButton"), &canvasObject.GetTransform());
        Button = placed.GetComponent<TestButton>();
        Body = placed.GetTransform().Find("Body") ? &placed.GetTransform().Find("Body")->GetGameObject()
                                                  : nullptr;
        StepFrames(1);
    }
    ~ButtonTemplateTest() override {
        IdleEvents::Meta::OnCoinsChanged.Clear();
        IdleEvents::Meta::OnCoinsPicked.Clear();
    }
    // Takes the template's own part names, such as ShinyButton, which differ from the names in
    // ButtonParts.h. The result of Find is dereferenced, so the part must exist.
    GameObject& Part(const char* name) const { return Body->GetTransform().Find(name)->GetGameObject(); }
    Vector2 ScreenCentre() const { return Body->GetComponent<RectTransform>()->WorldRect().Center(); }
    // Goes through the pointer instead of raising OnClick, so the tap has to land on the placed
    // button. The press and the release each get a frame of their own.
    void Tap() {
        World.HoldPointer(ScreenCentre());
        StepFrames(1);
        World.ReleasePointer();
        StepFrames(1);
    }

    engine::testing::ContentFolder Files;
    Canvas* CanvasComponent = nullptr;
    TestButton* Button = nullptr;
    GameObject* Body = nullptr;
};

TEST_F(ButtonTemplateTest, TheTemplateDressesTheButtonFromItsUpgrade) {
    ASSERT_NE(Button, nullptr);
    ASSERT_NE(Body, nullptr);
    EXPECT_EQ(Part("Price").GetComponent<Text>()->GetText(), "120");
    EXPECT_EQ(Part("Icon").GetComponent<Image>()->GetSprite()->Path, "sprites/IconPeople.png");
    EXPECT_EQ(Body->GetComponent<Image>()->GetColor(), (Color{0.3f, 0.62f, 0.95f, 1}));
    // The shiny button follows its own flag and shows even with no money, unlike the two
    // decorations below.
    EXPECT_TRUE(Part("ShinyButton").ActiveSelf());
    EXPECT_FALSE(Part("ShinyEffects").ActiveSelf()); // nothing to spend yet
    EXPECT_FALSE(Part("BuyIndicator").ActiveSelf());
    // A button without its UpgradeSO logs an error, so a count of zero also shows that the asset
    // was found.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(ButtonTemplateTest, TheTouchTargetIsAtLeast48UnitsOfTheReferenceCanvasOnEveryScreen) {
    for (Vector2Int screen :
         {Vector2Int{540, 960}, Vector2Int{1080, 2340}, Vector2Int{720, 1280}, Vector2Int{1280, 800}}) {
        GetEngine().SetScreenSize(screen.x, screen.y);
        StepFrames(1);
        const Rect onScreen = Body->GetComponent<RectTransform>()->WorldRect();
        // Turns screen pixels back into units of the reference canvas: at a scale factor of 2, a
        // side of 96 pixels is just the 48 units required.
        const float units = 1 / CanvasComponent->ScaleFactor();
        EXPECT_GE(onScreen.width * units, 48) << screen.x << "x" << screen.y;
        EXPECT_GE(onScreen.height * units, 48) << screen.x << "x" << screen.y;
    }
}

TEST_F(ButtonTemplateTest, ATapThatCannotPayFlashesRedAndChangesNothing) {
    Image& flash = *Part("FailFlash").GetComponent<Image>();
    EXPECT_EQ(flash.GetColor().a, 0);
    Tap();
    EXPECT_GT(flash.GetColor().a, 0.4f);
    EXPECT_EQ(Button->Level, 1);
    StepSeconds(0.35f);
    EXPECT_EQ(flash.GetColor().a, 0);
    EXPECT_EQ(Body->GetTransform().LocalScale(), Vector3::One());
}

TEST_F(ButtonTemplateTest, ATapThatCanPayPunchesTheButtonAndBuys) {
    Wallet::Money = 150;
    // Setting Money tells nobody, so the event is raised by hand to make the button refresh.
    IdleEvents::Meta::OnCoinsChanged.Raise();
    EXPECT_TRUE(Part("BuyIndicator").ActiveSelf());
    EXPECT_TRUE(Part("ShinyEffects").ActiveSelf());
    Tap();
    EXPECT_EQ(Button->Level, 2);
    // 150 less the level 1 price of 120. The label then shows 144, the price of level 2.
    EXPECT_EQ(Wallet::Money, 30);
    EXPECT_EQ(Part("Price").GetComponent<Text>()->GetText(), "144");
    // Read while the punch is still running; 0.3 seconds later the scale must be exactly one
    // again.
    EXPECT_NE(Body->GetTransform().LocalScale(), Vector3::One());
    EXPECT_EQ(Part("FailFlash").GetComponent<Image>()->GetColor().a, 0);
    StepSeconds(0.3f);
    EXPECT_EQ(Body->GetTransform().LocalScale(), Vector3::One());
}

} // namespace
