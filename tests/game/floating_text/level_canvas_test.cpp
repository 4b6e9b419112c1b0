// The floating-text manager that "Level 1" ships on its canvas, with the presets the game uses.
#include "game/floating_text/InteractivityManager_UI.h"
#include "game/floating_text/UI_ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Content.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/game/ShippedContentTest.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Loads the shipped level in the fixture's constructor, so each test body starts with the scene in
// place and reaches its manager through the static `imui`. One test reads the stored presets; the
// other plays both through the pool and back.
class LevelCanvasTest : public ShippedContentTest {
protected:
    LevelCanvasTest() { GetEngine().Scenes().LoadSceneNow("Level 1"); }
};

TEST_F(LevelCanvasTest, LevelOneHoldsTheManagerOnItsCanvasWithBothPresets) {
    InteractivityManager_UI* manager = InteractivityManager_UI::imui.Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject().Name(), "Canvas");
    ASSERT_NE(manager->GetComponent<Canvas>(), nullptr);
    // Fatal, because entries 0 and 1 are indexed below without a further check.
    ASSERT_GE(manager->AnimationPresets.size(), 2u);

    const AnimationPreset& income = manager->AnimationPresets[0];
    EXPECT_FLOAT_EQ(income.Duration, 0.9f);
    // Any rise from 120 to 180 passes, which leaves room for tuning.
    EXPECT_NEAR(income.YMovement, 150, 30);
    EXPECT_EQ(income.easeType, Ease::Linear); // a steady rise keeps texts of different ages apart
    EXPECT_TRUE(income.shake);
    EXPECT_GT(income.TextColor.r, 0.9f); // gold
    EXPECT_LT(income.TextColor.b, 0.4f);

    const AnimationPreset& upgrade = manager->AnimationPresets[1];
    EXPECT_FLOAT_EQ(upgrade.Duration, 1.0f);
    EXPECT_EQ(upgrade.easeType, Ease::Linear);
    EXPECT_FALSE(upgrade.shake);
    EXPECT_GT(upgrade.fontSize, income.fontSize);
    // Alpha is replaced by 1 so that only the hue is compared: the preset's own alpha is where the
    // fade-in starts.
    EXPECT_EQ((Color{upgrade.TextColor.r, upgrade.TextColor.g, upgrade.TextColor.b, 1}), Color::White());
    ASSERT_TRUE(upgrade.fontType);
    EXPECT_FALSE(upgrade.fontType->Path.empty());
}

TEST_F(LevelCanvasTest, TheShopsRewardPopsUpOverTheLevelAndGoesBackToThePool) {
    InteractivityManager_UI& manager = *InteractivityManager_UI::imui;
    StepFrames(2);
    manager.PlayCanvas_SpawnBigText(0, "<size=150%>+12$</size>");
    manager.PlayCanvas_SpawnBigText(1, "+PEOPLE!");
    // Without the `true` argument, inactive items are left out, so pooled ones don't count.
    auto items = manager.GetGameObject().GetComponentsInChildren<UI_ParticleSystem>();
    ASSERT_EQ(items.size(), 2u);
    Text& reward = *items[0]->GetComponentInChildren<Text>();
    EXPECT_EQ(reward.GetText(), "<size=150%>+12$</size>");
    // The tag scales the preset's size: a font size of 40 would give a run of 60.
    EXPECT_FLOAT_EQ(reward.Runs().at(0).Size, 1.5f * manager.AnimationPresets[0].fontSize);
    // Outlasts both presets, 0.9 s and 1.0 s.
    StepSeconds(1.6f);
    EXPECT_TRUE(manager.GetGameObject().GetComponentsInChildren<UI_ParticleSystem>().empty());
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

} // namespace
