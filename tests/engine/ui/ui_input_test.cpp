#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// What the game's world sees of the pointer each frame (the crowd manager reads the same).
class WorldPointerProbe : public Component {
public:
    int HeldFrames = 0, Downs = 0, Ups = 0;

protected:
    void Update() override {
        HeldFrames += Input::GetMouseButton(0) ? 1 : 0;
        Downs += Input::GetMouseButtonDown(0) ? 1 : 0;
        Ups += Input::GetMouseButtonUp(0) ? 1 : 0;
    }
};

class ClickCounter : public Component {
public:
    int Clicks = 0;
    bool Throw = false;
    void OnClicked() {
        ++Clicks;
        if (Throw)
            throw std::runtime_error("listener failed");
    }
};

class UiInputTest : public testing::EngineTest {
protected:
    UiInputTest() {
        GameObject& canvasObject = GameObject::Create("Canvas");
        canvasObject.AddComponent<RectTransform>();
        canvasObject.AddComponent<Canvas>().SetReferenceResolution({540, 960});
        CanvasTransform = &canvasObject.GetTransform();
        Probe = &GameObject::Create("Probe").AddComponent<WorldPointerProbe>();
        Counter = &GameObject::Create("Counter").AddComponent<ClickCounter>();
    }

    // A 200 x 100 button centred at a screen point, with a label on it.
    Button& MakeButton(const char* name, Vector2 centre) {
        GameObject& go = GameObject::Create(name, CanvasTransform);
        RectTransform& rt = go.AddComponent<RectTransform>();
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetSizeDelta({200, 100});
        rt.SetAnchoredPosition(centre);
        go.AddComponent<Image>();
        Button& button = go.AddComponent<Button>();
        GameObject& label = GameObject::Create("Label", &go.GetTransform());
        label.AddComponent<RectTransform>().SetSizeDelta({180, 80});
        label.AddComponent<Text>().SetText("Buy");
        button.OnClick().Subscribe(Counter, &ClickCounter::OnClicked);
        return button;
    }

    void Tap(Vector2 down, Vector2 up, int heldFrames = 3) {
        World.HoldPointer(down);
        StepFrames(heldFrames);
        World.HoldPointer(up);
        StepFrames(1);
        World.ReleasePointer();
        StepFrames(1);
    }

    Transform* CanvasTransform = nullptr;
    WorldPointerProbe* Probe = nullptr;
    ClickCounter* Counter = nullptr;
};

TEST_F(UiInputTest, ScriptedClickCallsTheListenerOnceAndIsNotAWorldPress) {
    MakeButton("Buy", {270, 200});
    Tap({260, 210}, {280, 190});
    EXPECT_EQ(Counter->Clicks, 1);
    // Holding the pointer over the button is no held pointer for the world.
    EXPECT_EQ(Probe->HeldFrames, 0);
    EXPECT_EQ(Probe->Downs, 0);
    EXPECT_EQ(Probe->Ups, 0);
    StepFrames(5);
    EXPECT_EQ(Counter->Clicks, 1);
}

TEST_F(UiInputTest, PressesElsewhereBelongToTheWorld) {
    MakeButton("Buy", {270, 200});
    Tap({270, 600}, {270, 210}); // starts outside, ends over the button: no click
    EXPECT_EQ(Counter->Clicks, 0);
    EXPECT_EQ(Probe->HeldFrames, 4);
    EXPECT_EQ(Probe->Downs, 1);
    EXPECT_EQ(Probe->Ups, 1);
    // A press on the button dragged off it: no click, and still not the world's.
    Tap({270, 200}, {270, 600});
    EXPECT_EQ(Counter->Clicks, 0);
    EXPECT_EQ(Probe->HeldFrames, 4);
    EXPECT_EQ(Probe->Ups, 1);
    // The next press over the world is the world's again.
    Tap({100, 700}, {100, 700}, 1);
    EXPECT_EQ(Probe->Downs, 2);
}

TEST_F(UiInputTest, TheTopmostGraphicTakesThePress) {
    MakeButton("Under", {270, 200});
    Button& over = MakeButton("Over", {370, 200}); // drawn later, overlaps the right half of "Under"
    ClickCounter& overCounter = GameObject::Create("OverCounter").AddComponent<ClickCounter>();
    over.OnClick().Unsubscribe(Counter, &ClickCounter::OnClicked);
    over.OnClick().Subscribe(&overCounter, &ClickCounter::OnClicked);
    Tap({320, 200}, {320, 200});
    EXPECT_EQ(overCounter.Clicks, 1);
    EXPECT_EQ(Counter->Clicks, 0);
    // An image without a button above the button blocks it, and the press is not the UI's.
    GameObject& cover = GameObject::Create("Cover", CanvasTransform);
    RectTransform& rt = cover.AddComponent<RectTransform>();
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetAnchoredPosition({200, 200});
    cover.AddComponent<Image>();
    Tap({200, 200}, {200, 200});
    EXPECT_EQ(Counter->Clicks, 0);
    EXPECT_EQ(Probe->Downs, 1);
    // Once the cover stops taking hits the button under it works.
    cover.GetComponent<Image>()->SetRaycastTarget(false);
    Tap({200, 200}, {200, 200});
    EXPECT_EQ(Counter->Clicks, 1);
}

TEST_F(UiInputTest, HiddenOrDisabledButtonsTakeNoPress) {
    Button& button = MakeButton("Buy", {270, 200});
    button.SetEnabled(false);
    Tap({270, 200}, {270, 200});
    EXPECT_EQ(Counter->Clicks, 0);
    EXPECT_EQ(Probe->Downs, 1); // the image is hit, but no button takes it: the press is the world's
    button.SetEnabled(true);
    button.GetGameObject().SetActive(false);
    Tap({270, 200}, {270, 200});
    EXPECT_EQ(Counter->Clicks, 0);
    EXPECT_EQ(Probe->Downs, 2);
    // A button switched off while pressed gives no click.
    button.GetGameObject().SetActive(true);
    World.HoldPointer({270, 200});
    StepFrames(2);
    button.GetGameObject().SetActive(false);
    World.ReleasePointer();
    StepFrames(1);
    button.GetGameObject().SetActive(true);
    StepFrames(1);
    EXPECT_EQ(Counter->Clicks, 0);
}

TEST_F(UiInputTest, AQuickTapBetweenTwoFramesStillClicks) {
    MakeButton("Buy", {270, 200});
    auto& input = GetEngine().GetInput();
    input.SetPointer(true, {270, 200});
    input.SetPointer(false, {270, 200});
    StepFrames(2);
    EXPECT_EQ(Counter->Clicks, 1);
    EXPECT_EQ(Probe->Downs, 0);
}

TEST_F(UiInputTest, AFailingListenerIsLoggedWithItsButton) {
    MakeButton("Buy", {270, 200});
    Counter->Throw = true;
    Tap({270, 200}, {270, 200});
    EXPECT_EQ(Counter->Clicks, 1);
    EXPECT_TRUE(Logs().Contains("Buy: listener failed", LogLevel::Error));
}

TEST_F(UiInputTest, ButtonsFollowTheirAnchorsOnResize) {
    Button& button = MakeButton("Buy", {270, 200});
    RectTransform& rt = *button.GetComponent<RectTransform>();
    rt.SetAnchorMin({0.5f, 0});
    rt.SetAnchorMax({0.5f, 0});
    rt.SetAnchoredPosition({0, 200});
    GetEngine().SetScreenSize(1080, 1920);
    Tap({540, 400}, {540, 400});
    EXPECT_EQ(Counter->Clicks, 1);
}

TEST(InputClaim, AClaimedPressIsHiddenFromTheWorldUntilTheNextPress) {
    InputState input;
    input.SetPointer(true, {1, 1});
    input.Snapshot();
    EXPECT_TRUE(input.PointerDown());
    input.ClaimPointer();
    EXPECT_FALSE(input.Pointer());
    EXPECT_FALSE(input.PointerDown());
    EXPECT_TRUE(input.AnyPointerDown());
    input.Snapshot();
    EXPECT_FALSE(input.Pointer());
    EXPECT_TRUE(input.AnyPointer());
    input.SetPointer(false, {1, 1});
    input.Snapshot();
    EXPECT_FALSE(input.PointerUp());
    EXPECT_TRUE(input.AnyPointerUp());
    input.SetPointer(true, {1, 1});
    input.Snapshot();
    EXPECT_TRUE(input.PointerDown());
    EXPECT_FALSE(input.PointerClaimed());
    // Claiming with no press does nothing.
    InputState idle;
    idle.Snapshot();
    idle.ClaimPointer();
    EXPECT_FALSE(idle.PointerClaimed());
}

} // namespace
} // namespace engine
