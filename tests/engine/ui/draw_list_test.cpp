/*
 * Builds small UI trees under one canvas, has UiSystem flatten them into draw lists and checks
 * order, rectangles, colours and text runs. The fixture's constructor sets Root, the parent of the
 * top-level elements. Most tests look at fresh lists, while the last one refills a single list to
 * catch state left over from an earlier pass.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldText.h"
#include "tests/support/EngineFixture.h"

#include <memory>

#include <gtest/gtest.h>

namespace engine {
namespace {

class DrawListTest : public testing::EngineTest {
protected:
    DrawListTest() {
        GameObject& canvasObject = GameObject::Create("Canvas");
        canvasObject.AddComponent<RectTransform>();
        canvasObject.AddComponent<Canvas>().SetReferenceResolution({1080, 1920});
        Root = &canvasObject.GetTransform();
    }
    GameObject& Element(const char* name, Transform& parent) {
        GameObject& go = GameObject::Create(name, &parent);
        go.AddComponent<RectTransform>();
        return go;
    }
    // Collects into a new vector on each call, so nothing from an earlier collection can influence
    // the result.
    std::vector<UiDraw> Draws() {
        std::vector<UiDraw> out;
        GetEngine().GetSystem<UiSystem>().CollectDraws(out);
        return out;
    }
    Transform* Root = nullptr;
};

TEST_F(DrawListTest, CanvasGroupAlphasMultiplyDownTheTree) {
    GameObject& panel = Element("Panel", *Root);
    CanvasGroup& outer = panel.AddComponent<CanvasGroup>();
    outer.SetAlpha(0.5f);
    panel.AddComponent<Image>().SetColor({1, 0, 0, 0.8f});
    GameObject& inner = Element("Inner", panel.GetTransform());
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.SetAlpha(0.5f);
    Text& label = inner.AddComponent<Text>();
    label.SetText("a<color=#0000FF80>b");
    GameObject& outside = Element("Outside", *Root);
    outside.AddComponent<Image>();

    auto draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FLOAT_EQ(draws[0].Color.a, 0.4f); // 0.8 * 0.5
    ASSERT_EQ(draws[1].Runs.size(), 2u);
    // The text's own alpha is 1, so the two groups give 1 * 0.5 * 0.5 = 0.25. The second run
    // multiplies its tag's alpha on top: 0.25 * 128 / 255, about 0.125.
    EXPECT_FLOAT_EQ(draws[1].Color.a, 0.25f);
    EXPECT_FLOAT_EQ(draws[1].Runs[0].Color.a, 0.25f);
    EXPECT_FLOAT_EQ(draws[1].Runs[1].Color.a, 0.25f * 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(draws[2].Color.a, 1.0f);
    EXPECT_FLOAT_EQ(label.GroupAlpha(), 0.25f);

    // A disabled group no longer fades; a group at 0 hides without removing the items.
    innerGroup.SetEnabled(false);
    outer.SetAlpha(0);
    draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FLOAT_EQ(draws[1].Color.a, 0.0f);
    // The setter clamps 2 to 1. With the inner group still disabled the label comes out at 1,
    // where a counted inner group would give 0.5.
    outer.SetAlpha(2);
    EXPECT_FLOAT_EQ(outer.Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(Draws()[1].Color.a, 1.0f);
}

TEST_F(DrawListTest, ItemsComeInHierarchyOrderInScreenPixels) {
    GetEngine().SetScreenSize(540, 960); // canvas scale 0.5
    GameObject& back = Element("Back", *Root);
    back.GetComponent<RectTransform>()->SetSizeDelta({400, 200});
    back.AddComponent<Image>();
    GameObject& money = Element("Money", back.GetTransform());
    Text& text = money.AddComponent<Text>();
    text.SetFontSize(40);
    text.SetText("<size=150%>+12$</size>");
    GameObject& hidden = Element("Hidden", *Root);
    hidden.AddComponent<Image>();
    hidden.SetActive(false);
    GameObject& off = Element("Off", *Root);
    off.AddComponent<Image>().SetEnabled(false);
    GameObject& top = Element("Top", *Root);
    top.AddComponent<Image>();

    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].Kind, UiDraw::DrawKind::Image);
    // The 400 x 200 image becomes 200 x 100 pixels at half scale, centred on (270, 480), so its
    // corner is at 270 - 100 = 170 and 480 - 50 = 430.
    EXPECT_EQ(draws[0].ScreenRect, Rect(170, 430, 200, 100));
    EXPECT_EQ(draws[1].Kind, UiDraw::DrawKind::Text);
    ASSERT_EQ(draws[1].Runs.size(), 1u);
    EXPECT_FLOAT_EQ(draws[1].Runs[0].Size, 30); // 40 * 150 % at half scale
    EXPECT_EQ(draws[1].Runs[0].Text, "+12$");
    // Hidden is inactive and Off has its image disabled, so neither takes a slot and Top follows
    // the text directly.
    EXPECT_EQ(draws[2].Source, top.GetComponent<Image>());
}

TEST_F(DrawListTest, WorldTextsAreListedWhileEnabled) {
    GameObject& go = GameObject::Create("Floating");
    go.GetTransform().SetPosition({1, 2, 3});
    go.GetTransform().SetLocalScale({2, 2, 2});
    WorldText& text = go.AddComponent<WorldText>();
    text.SetText("Hello");
    text.SetFontSize(10);
    std::vector<WorldTextDraw> out;
    GetEngine().GetSystem<UiSystem>().CollectWorldTexts(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Position, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(out[0].Runs[0].Size, 2); // 10 * 0.1 units, scaled by 2
    go.SetActive(false);
    // The list still holds one entry from the first call; collecting must replace the contents,
    // not append, for it to end up empty.
    GetEngine().GetSystem<UiSystem>().CollectWorldTexts(out);
    EXPECT_TRUE(out.empty());
}

TEST_F(DrawListTest, AListFilledAgainInPlaceFollowsEveryChange) {
    GetEngine().SetScreenSize(1080, 1920); // canvas units are pixels
    GameObject& first = Element("First", *Root);
    Text& label = first.AddComponent<Text>();
    label.SetText("<color=red>12</color>K");
    // The font here and the sprite below give each slot a pointer that would be noticed if it
    // survived the swap of the two elements.
    label.SetFont(std::make_shared<Font>());
    GameObject& second = Element("Second", *Root);
    second.AddComponent<Image>().SetSprite(std::make_shared<Sprite>());
    std::vector<UiDraw> out;
    UiSystem& ui = GetEngine().GetSystem<UiSystem>();
    ui.CollectDraws(out);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[0].Runs.size(), 2u);
    ASSERT_NE(out[1].Sprite, nullptr);

    // The image now draws first: its slot held the text, and keeps nothing of it.
    second.GetTransform().SetSiblingIndex(0);
    label.SetColor({0, 1, 0, 0.5f});
    label.SetFontSize(10);
    ui.CollectDraws(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].Kind, UiDraw::DrawKind::Image);
    EXPECT_TRUE(out[0].Runs.empty());
    EXPECT_EQ(out[0].Font, nullptr);
    EXPECT_EQ(out[1].Kind, UiDraw::DrawKind::Text);
    EXPECT_EQ(out[1].Sprite, nullptr);
    // The red tag replaces only the colour channels: its run takes alpha 0.5 from the label, and K
    // takes the label's green whole. Both sizes follow the new font size of 10.
    const std::vector<TextRun> expected = {{"12", 10, {1, 0, 0, 0.5f}}, {"K", 10, {0, 1, 0, 0.5f}}};
    EXPECT_EQ(out[1].Runs, expected);

    // Now both the draw list and the label's runs must shrink from two entries to one, with no
    // stale tail.
    label.SetText("3");
    second.SetActive(false);
    ui.CollectDraws(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Runs, (std::vector<TextRun>{{"3", 10, {0, 1, 0, 0.5f}}}));
}

} // namespace
} // namespace engine
