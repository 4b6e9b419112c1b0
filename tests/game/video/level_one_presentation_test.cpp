// "Level 1" as shipped: until A is pressed its main camera looks as it always did; A shrinks the upgrade
// panel and the money label away, hands the view to the close-up on the shop and grows the banner in, whose
// video button buys like the others.
#include "game/shop/UpradeVideo1Button.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "tests/game/ShippedContentTest.h"

#include <gtest/gtest.h>

#include <string>

using engine::GameObject;
using engine::KeyCode;
using engine::Vector3;

namespace {

// Runs against the real "Level 1" content, so the object paths, texts and positions in these tests
// must match that scene.
class LevelOnePresentationTest : public ShippedContentTest {
protected:
    // GameEnvironment::Data is shared static state. It is filled before the scene loads, so that
    // objects created by the load already see this money and the finished onboarding.
    LevelOnePresentationTest() {
        // Past the panel's threshold, and enough for the video button.
        GameEnvironment::Data.TotalMoney = 400;
        GameEnvironment::Data.CurrentMoney = 400;
        GameEnvironment::Data.OnBoardingDone = true;
        GetEngine().Scenes().LoadSceneNow("Level 1");
    }

    // Looked up on each call and dereferenced without a check, so the scene must have a main
    // camera.
    engine::Transform& MainCamera() { return engine::Camera::Main()->GetTransform(); }
};

TEST_F(LevelOnePresentationTest, WithoutTheKeyTheMainCameraKeepsItsOwnPoseAndTheBannerStaysHidden) {
    engine::Transform& camera = MainCamera();
    // Copies, not references: they keep the pose from before any frame has run, to compare with
    // the one after three seconds.
    const Vector3 position = camera.Position();
    const engine::Quaternion rotation = camera.Rotation();
    EXPECT_EQ(position, Vector3(0, 30, -19));

    StepSeconds(3);
    auto* brain = camera.GetGameObject().GetComponent<engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    ASSERT_NE(brain->ActiveVirtualCamera(), nullptr);
    // The overview camera is in charge, yet the pose must not change, so it has to stand exactly
    // where the main camera stands.
    EXPECT_EQ(brain->ActiveVirtualCamera()->GetGameObject().Name(), "Overview camera");
    EXPECT_EQ(camera.Position(), position);
    EXPECT_EQ(camera.Rotation(), rotation);
    EXPECT_TRUE(Find("Canvas/UpgradeArea/Buttons").ActiveInHierarchy());
    EXPECT_TRUE(Find("Canvas/MoneyArea/Money").ActiveInHierarchy());
    EXPECT_FALSE(Find("Canvas/VideoBanner").ActiveSelf());
    // The banner's child is what gets scaled. It waits at zero, ready to grow once the banner is
    // activated.
    EXPECT_EQ(Find("Canvas/VideoBanner/Card").GetTransform().LocalScale(), Vector3(0, 0, 0));
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 0);
}

TEST_F(LevelOnePresentationTest, TheAKeySwapsThePanelAndLabelForTheBannerAndMovesTheViewToTheShop) {
    StepFrames(2);
    World.PressKey(KeyCode::A);
    // Hiding and showing take 0.5 s each and run one after the other, so 1.2 s covers both with a
    // little to spare.
    StepSeconds(1.2f);

    EXPECT_FALSE(Find("Canvas/UpgradeArea").ActiveSelf());
    EXPECT_FALSE(Find("Canvas/MoneyArea").ActiveSelf());
    // The children are shrunk while the listed areas themselves are only deactivated, so the scale
    // is read one level below them.
    EXPECT_EQ(Find("Canvas/UpgradeArea/Buttons").GetTransform().LocalScale(), Vector3(0, 0, 0));
    EXPECT_EQ(Find("Canvas/MoneyArea/Money").GetTransform().LocalScale(), Vector3(0, 0, 0));
    EXPECT_TRUE(Find("Canvas/VideoBanner").ActiveSelf());
    EXPECT_EQ(Find("Canvas/VideoBanner/Card").GetTransform().LocalScale(), Vector3(1, 1, 1));

    engine::Transform& closeUp = Find("Shop close-up").GetTransform();
    EXPECT_EQ(closeUp.GetGameObject().GetComponent<engine::VirtualCamera>()->Priority(), 100);
    EXPECT_EQ(MainCamera().GetGameObject().GetComponent<engine::CameraBrain>()->ActiveVirtualCamera(),
              closeUp.GetGameObject().GetComponent<engine::VirtualCamera>());
    // An exact match means the main camera has fully arrived at the close-up and is not still on
    // its way.
    EXPECT_EQ(MainCamera().Position(), closeUp.Position());
    EXPECT_EQ(MainCamera().Rotation(), closeUp.Rotation());
    // The close-up looks at the shop's front from nearer than the overview.
    const Vector3 shopFront(0, 1.5f, 7.2f);
    // The overview is about 38.7 units from the shop front, so the close-up must be within about
    // 23.2.
    EXPECT_LT((shopFront - closeUp.Position()).Magnitude(),
              0.6f * (shopFront - Vector3(0, 30, -19)).Magnitude());
    // Both vectors have length one, so the dot product is the cosine of the angle between them;
    // above 0.99 means less than about 8 degrees off.
    EXPECT_GT(Vector3::Dot(closeUp.Forward(), (shopFront - closeUp.Position()).Normalized()), 0.99f);
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 0);
}

TEST_F(LevelOnePresentationTest, TheBannersVideoButtonBuysWithItsOwnUpgrade) {
    constexpr const char* Body = "Canvas/VideoBanner/Card/VideoButton/Body";
    StepFrames(2);
    World.PressKey(KeyCode::A);
    StepSeconds(1.2f);
    // The button is part of the banner, so it is only tried after the run has activated the banner
    // and grown it to full size.
    ASSERT_NE(Find("Canvas/VideoBanner/Card/VideoButton").GetComponent<UpradeVideo1Button>(), nullptr);
    EXPECT_EQ(TextOf(std::string(Body) + "/Price"), "75"); // 50 x 1.5 at level 1
    EXPECT_EQ(TextOf(std::string(Body) + "/Level"), "Lvl <size=160%>1");

    Tap(Body);
    // The price shown before the tap is what gets paid: 400 - 75 = 325.
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 325);
    EXPECT_EQ(TextOf(std::string(Body) + "/Level"), "Lvl <size=160%>2");
    EXPECT_EQ(TextOf(std::string(Body) + "/Price"), "113"); // 50 x 1.5^2, rounded
    // The purchase raises the button's own level from 1 to 2 and must leave the shop's level
    // alone.
    EXPECT_EQ(GameEnvironment::Data.ShopLevel, 1);
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 0);
}

} // namespace
