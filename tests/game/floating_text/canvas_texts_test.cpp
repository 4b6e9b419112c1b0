#include "game/floating_text/InteractivityManager_UI.h"
#include "game/floating_text/UI_ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/serialization/Content.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "tests/game/startup/FieldSetter.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// A canvas of the game's reference size holding the manager, its title position and the shipped item
// template (content/templates/FloatingText.json).
class CanvasTextsTest : public engine::testing::EngineTest {
protected:
    CanvasTextsTest() {
        RegisterGameTypes();
        Content::Current().SetRoot(IDLESHOP_CONTENT_DIR);
        Item = TemplateRef<UI_ParticleSystem>(Content::Current().FindTemplate("FloatingText"));
        World.LoadScene("Texts", [] {});
        GameObject& root = GameObject::Create("Canvas");
        root.SetActive(false);
        CanvasComponent = &root.AddComponent<engine::Canvas>();
        CanvasComponent->SetReferenceResolution({540, 960});
        GameObject& title = GameObject::Create("TitlePos", &root.GetTransform());
        Title = &title.AddComponent<RectTransform>();
        Title->SetAnchoredPosition({0, 120});
        Manager = &root.AddComponent<InteractivityManager_UI>();
        SetField(*Manager, "textParticleSystemTemplate", Item);
        SetField(*Manager, "CanvasTitlePos", Ref<RectTransform>(Title));
        SetField(*Manager, "canvas", Ref<engine::Canvas>(CanvasComponent));
        Manager->AnimationPresets = {Preset(1.2f, 150, 40, true), Preset(1.5f, 180, 0, false)};
        root.SetActive(true);
    }

    static AnimationPreset Preset(float duration, float rise, float drift, bool shake) {
        AnimationPreset p;
        p.Duration = duration;
        p.YMovement = rise;
        p.XRandom = drift;
        p.shake = shake;
        p.fontSize = 40;
        p.TextColor = {1, 0.8f, 0.2f, 0.25f};
        p.easeType = Ease::Linear;
        return p;
    }

    /// The items out of the pool, in sibling order.
    std::vector<UI_ParticleSystem*> Shown() const {
        return CanvasComponent->GetGameObject().GetComponentsInChildren<UI_ParticleSystem>();
    }
    static Text& TextOf(UI_ParticleSystem& item) { return *item.GetComponentInChildren<Text>(true); }
    static Transform& TextTransform(UI_ParticleSystem& item) { return TextOf(item).GetTransform(); }

    /// The text's alpha after each of the first `frames` frames of a popup of `duration` seconds.
    std::vector<float> AlphaByFrame(float duration, int frames) {
        Manager->AnimationPresets[1].Duration = duration;
        Manager->PlayCanvas_SpawnBigText(1, "x");
        Text& text = TextOf(*Shown()[0]);
        std::vector<float> alphas;
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            alphas.push_back(text.GetColor().a);
        }
        return alphas;
    }

    TemplateRef<UI_ParticleSystem> Item;
    engine::Canvas* CanvasComponent = nullptr;
    RectTransform* Title = nullptr;
    InteractivityManager_UI* Manager = nullptr;
};

TEST_F(CanvasTextsTest, TheManagerCreatedLastIsTheStaticEntry) {
    EXPECT_EQ(InteractivityManager_UI::imui.Get(), Manager);
    GameObject& other = GameObject::Create("Other canvas");
    auto& second = other.AddComponent<InteractivityManager_UI>();
    EXPECT_EQ(InteractivityManager_UI::imui.Get(), &second);
    Object::Destroy(other);
    StepFrames(1);
    EXPECT_FALSE(InteractivityManager_UI::imui); // absent, never dangling
}

TEST_F(CanvasTextsTest, ABigTextStartsAtTheTitleAndRisesByItsPreset) {
    Manager->AnimationPresets[0].XRandom = 0; // a straight rise
    Manager->PlayCanvas_SpawnBigText(0, "+12$");
    ASSERT_EQ(Shown().size(), 1u);
    UI_ParticleSystem& item = *Shown()[0];
    const Vector3 start = Title->GetTransform().Position();
    EXPECT_EQ(TextTransform(item).Position(), start);
    EXPECT_EQ(TextOf(item).GetText(), "+12$");
    EXPECT_EQ(TextOf(item).FontSize(), 40);
    StepSeconds(1.19f);
    const float scale = CanvasComponent->ScaleFactor();
    const Vector3 end = TextTransform(item).Position();
    EXPECT_NEAR(end.x, start.x, 1e-3f);
    EXPECT_NEAR(end.y - start.y, 150 * scale, 3 * scale); // linear: nearly there a frame before the end
    StepSeconds(0.05f);
    EXPECT_TRUE(Shown().empty()); // back in the pool after its Duration
    EXPECT_EQ(Pool::Get().FreeCount(Item), 1);
}

TEST_F(CanvasTextsTest, TwoQuickPopupsUseTwoItemsWithTheirOwnDriftAndReturnOnTheirOwnTime) {
    Manager->PlayCanvas_SpawnBigText(0, "+1$");
    StepFrames(3);
    Manager->PlayCanvas_SpawnBigText(1, "+PEOPLE!");
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    UI_ParticleSystem& first = *shown[0];
    UI_ParticleSystem& second = *shown[1];
    EXPECT_NE(&first, &second);
    const float x0 = TextTransform(first).LocalPosition().x;
    StepSeconds(1.0f);
    // Preset 0 drifts up to 40 units either way, preset 1 rises straight.
    const float drift = TextTransform(first).LocalPosition().x - x0;
    EXPECT_NE(drift, 0.0f);
    EXPECT_LE(std::abs(drift), 40.0f);
    EXPECT_NEAR(TextTransform(second).Position().x, Title->GetTransform().Position().x, 1e-3f);
    StepSeconds(0.2f); // 1.2 s after the first: it is back, the second is still out
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], &second);
    StepSeconds(0.4f);
    EXPECT_TRUE(Shown().empty());
    // Later popups reuse the pooled items.
    Manager->PlayCanvas_SpawnBigText(0, "+2$");
    Manager->PlayCanvas_SpawnBigText(0, "+3$");
    EXPECT_EQ(Pool::Get().FreeCount(Item), 0);
    EXPECT_EQ(CanvasComponent->GetGameObject().GetComponentsInChildren<UI_ParticleSystem>(true).size(), 2u);
}

TEST_F(CanvasTextsTest, TheFadeInStartsFromThePresetAlphaAndTheFadeOutEndsAtTheDuration) {
    Manager->PlayCanvas_SpawnBigText(1, "+MORE CARS!"); // 1.5 s
    Text& text = TextOf(*Shown()[0]);
    EXPECT_FLOAT_EQ(text.GetColor().a, 0.25f);
    StepSeconds(0.1f);
    EXPECT_GT(text.GetColor().a, 0.25f);
    EXPECT_LT(text.GetColor().a, 1.0f);
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(text.GetColor().a, 1.0f);
    StepSeconds(1.0f); // 1.25 s: the fade-out begins at 1.3 s
    EXPECT_FLOAT_EQ(text.GetColor().a, 1.0f);
    StepSeconds(0.1f);
    EXPECT_LT(text.GetColor().a, 1.0f);
}

TEST_F(CanvasTextsTest, AShortDurationStartsTheFadeOutEarly) {
    // 0.3 s: the fade-out starts at 0.1 s, while the fade-in still runs, and takes over from there.
    const std::vector<float> a = AlphaByFrame(0.3f, 12);
    EXPECT_GT(a[4], a[0]);  // rising until 0.1 s (frame 6)
    EXPECT_LT(a[11], a[6]); // falling after it
    EXPECT_GT(a[11], 0.0f);
}

TEST_F(CanvasTextsTest, BelowPointTwoSecondsTheFadeOutStartsAtOnceAndOutlastsTheItem) {
    const std::vector<float> a = AlphaByFrame(0.15f, 9);
    for (std::size_t i = 1; i < a.size(); ++i)
        EXPECT_LT(a[i], a[i - 1]) << i; // the fade-out takes over from the first frame
    // The pool took the item back at 0.15 s, with its fade still short of 0.
    EXPECT_TRUE(Shown().empty());
    EXPECT_GT(a[8], 0.0f);
}

TEST_F(CanvasTextsTest, AShakingPresetPunchesTheTextAndAReusedItemStartsAtScaleOne) {
    Manager->PlayCanvas_SpawnBigText(0, "+5$");
    UI_ParticleSystem& item = *Shown()[0];
    StepFrames(4);
    EXPECT_NE(TextTransform(item).LocalScale(), Vector3::One()); // mid-punch (0.24 s long)
    Pool::Despawn(item);                                         // taken back before the punch settled
    EXPECT_EQ(TextTransform(item).LocalScale(), Vector3::One());
    StepFrames(2);
    EXPECT_EQ(TextTransform(item).LocalScale(), Vector3::One()); // the old punch no longer writes it

    Manager->AnimationPresets[0].shake = false;
    Manager->PlayCanvas_SpawnBigText(0, "+6$");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], &item);
    for (int i = 0; i < 20; ++i) {
        StepFrames(1);
        ASSERT_EQ(TextTransform(item).LocalScale(), Vector3::One()) << i; // no punch without shake
    }
}

TEST_F(CanvasTextsTest, TheRewardTextKeepsItsSizeTag) {
    Manager->PlayCanvas_SpawnBigText(0, "<size=150%>+12$</size>");
    Text& text = TextOf(*Shown()[0]);
    EXPECT_EQ(text.GetText(), "<size=150%>+12$</size>");
    const std::vector<TextRun> runs = text.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Text, "+12$");
    EXPECT_FLOAT_EQ(runs[0].Size, 60); // 150 % of the preset's 40
}

TEST_F(CanvasTextsTest, APresetOutsideTheListLogsOneErrorAndSpawnsNothing) {
    for (int index : {2, -1}) {
        Manager->PlayCanvas_SpawnBigText(index, "+1$");
        EXPECT_TRUE(Shown().empty());
    }
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2);
    EXPECT_TRUE(Logs().Contains("no animation preset 2", LogLevel::Error));
    EXPECT_TRUE(Logs().Contains("no animation preset -1", LogLevel::Error));
    EXPECT_TRUE(Logs().Contains("InteractivityManager_UI on 'Canvas'", LogLevel::Error));
    Manager->PlayCanvas_SpawnSmallText(7, Vector3::Zero(), "late", 0.1f);
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Logs().Count(LogLevel::Error), 3);
    EXPECT_EQ(Pool::Get().FreeCount(Item), 0); // nothing was ever instantiated
}

TEST_F(CanvasTextsTest, TheDelayedTextAppearsOverTheWorldPointThroughTheMainCamera) {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag(Camera::MainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    const Vector3 world{2, 3, 0};
    Manager->AnimationPresets[1].XRandom = 0;
    Manager->PlayCanvas_SpawnSmallText(1, world, "Wow", 0.5f);
    StepSeconds(0.45f);
    EXPECT_TRUE(Shown().empty());
    StepFrames(4);
    ASSERT_EQ(Shown().size(), 1u);
    UI_ParticleSystem& item = *Shown()[0];
    const Vector3 viewport = camera.WorldToViewportPoint(world);
    const Vector3 expected = item.ViewportToCanvasPosition(*CanvasComponent, viewport);
    EXPECT_NEAR(expected.x, (viewport.x - 0.5f) * 540, 1e-2f); // the canvas is 540 x 960 units here
    EXPECT_NEAR(expected.y, (viewport.y - 0.5f) * 960, 1e-2f);
    EXPECT_EQ(expected.z, 0);
    // Measured from the canvas centre: the screen point of the world point, risen a few frames' worth.
    const Vector3 screen = camera.WorldToScreenPoint(world);
    const Vector3 shownAt = TextTransform(item).Position();
    EXPECT_NEAR(shownAt.x, screen.x, 1e-2f);
    EXPECT_GT(shownAt.y, screen.y);
    EXPECT_LT(shownAt.y, screen.y + 180 * 4.0f / 90);
}

TEST_F(CanvasTextsTest, ADelayedTextEndsWithItsManager) {
    Manager->PlayCanvas_SpawnSmallText(1, Vector3::Zero(), "never", 0.5f);
    Manager->GetGameObject().SetActive(false);
    StepSeconds(0.6f);
    Manager->GetGameObject().SetActive(true);
    StepSeconds(0.1f);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

} // namespace
