/*
 * Runs four linear alpha tweens side by side, on a text, an image, a world text and a canvas
 * group, and samples them halfway and at the end. The fixture loads a scene with an empty setup
 * before the test creates its objects.
 */
#include "tests/support/EngineFixture.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

using namespace engine;
using engine::testing::EngineTest;

namespace {

static_assert(ColorTarget<Text> && ColorTarget<Image> && ColorTarget<WorldText>);
static_assert(AlphaTarget<CanvasGroup>);

class UiFadeTest : public EngineTest {
protected:
    UiFadeTest() {
        World.LoadScene("S", [] {});
    }
};

TEST_F(UiFadeTest, TextsImagesAndGroupsFadeTheirAlphaOnly) {
    GameObject& item = GameObject::Create("item");
    Text& text = item.AddComponent<Text>();
    // Red with zero alpha: the end check compares the whole colour, so a fade that touched red,
    // green or blue would show.
    text.SetColor({1, 0, 0, 0});
    Image& image = GameObject::Create("image").AddComponent<Image>();
    WorldText& label = GameObject::Create("label").AddComponent<WorldText>();
    CanvasGroup& group = GameObject::Create("group").AddComponent<CanvasGroup>();

    Tweens::Fade(text, 1.0f, 0.2f).SetEase(Ease::Linear);
    Tweens::Fade(image, 0.0f, 0.2f).SetEase(Ease::Linear);
    Tweens::Fade(label, 0.5f, 0.2f).SetEase(Ease::Linear);
    Tweens::Fade(group, 0.0f, 0.2f).SetEase(Ease::Linear);
    // Six frames are half of the 0.2 s, so the label, going from 1 to 0.5, stands at 1 - 0.5 * 0.5
    // = 0.75.
    StepFrames(6);
    EXPECT_NEAR(text.GetColor().a, 0.5f, 1e-4f);
    EXPECT_NEAR(image.GetColor().a, 0.5f, 1e-4f);
    EXPECT_NEAR(label.GetColor().a, 0.75f, 1e-4f);
    EXPECT_NEAR(group.Alpha(), 0.5f, 1e-4f);
    StepFrames(6);
    EXPECT_EQ(text.GetColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(image.GetColor(), Color(1, 1, 1, 0));
    EXPECT_EQ(label.GetColor().a, 0.5f);
    EXPECT_EQ(group.Alpha(), 0.0f);
}

} // namespace
