/*
 * Plays lists of effects on a FeedbackPlayer and checks what they do to their targets as time is
 * stepped. Add puts an effect at the end of the player's list and returns it for set-up, Play
 * starts the list, and StepFrames or StepSeconds move it on. The times are chosen just short of
 * and just past an effect's duration, and several tests play again mid-run, since an effect must
 * return its target to the state it had before the first play. The last tests cover effects read
 * from content files and shared lists, which are copied into the player.
 */
#include "engine/feedback/ColorFlashEffect.h"
#include "engine/feedback/DelayEffect.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FloatingTextEffect.h"
#include "engine/feedback/GraphicFlashEffect.h"
#include "engine/feedback/ScalePunchEffect.h"
#include "engine/feedback/SceneLoadEffect.h"
#include "engine/feedback/SetActiveEffect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serialization/Content.h"
#include "engine/ui/Image.h"
#include "tests/engine/serialization/ContentFiles.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using engine::testing::ContentFolder;
using engine::testing::EngineTest;

namespace {

// Starts without a player; each test makes its own with MakePlayer.
class FeedbackTest : public EngineTest {
protected:
    // Call this before creating other objects, since loading a scene destroys what the previous
    // one held.
    FeedbackPlayer& MakePlayer() {
        World.LoadScene("S", [] {});
        return GameObject::Create("Player").AddComponent<FeedbackPlayer>();
    }
    template <class E>
    E& Add(FeedbackPlayer& player) {
        // The player's list owns the effect. The returned reference survives further calls, as
        // growing the list moves only the pointers, but it ends when the effect is taken out of
        // the list.
        auto effect = std::make_unique<E>();
        E& ref = *effect;
        player.Effects.push_back(std::move(effect));
        return ref;
    }
};

TEST_F(FeedbackTest, TheSceneLoadEffectLoadsItsDestinationThroughTheSceneManager) {
    bool built = false;
    GetEngine().Scenes().RegisterBuilder("Level 2", [&] { built = true; });
    GetEngine().Scenes().SetManifest({"S", "Level 2"});
    FeedbackPlayer& player = MakePlayer();
    Add<SceneLoadEffect>(player);
    ASSERT_NE(player.GetEffect<SceneLoadEffect>(), nullptr);
    // Set through GetEffect, which hands out the effect in the list itself and not a copy, so Play
    // sees the change.
    player.GetEffect<SceneLoadEffect>()->DestinationScene = "Level 2";
    player.Play();
    EXPECT_FALSE(built); // at the end of the frame
    StepFrames(1);
    EXPECT_TRUE(built);
    EXPECT_EQ(GetEngine().Scenes().ActiveScene().Name(), "Level 2");
}

TEST_F(FeedbackTest, GetEffectReturnsTheFirstOfItsKind) {
    FeedbackPlayer& player = MakePlayer();
    Add<DelayEffect>(player);
    auto& first = Add<SceneLoadEffect>(player);
    Add<SceneLoadEffect>(player);
    // "First" means first in the list: the delay ahead of it is passed over and the later scene
    // load is not reached.
    EXPECT_EQ(player.GetEffect<SceneLoadEffect>(), &first);
    EXPECT_EQ(player.GetEffect<FloatingTextEffect>(), nullptr);
}

TEST_F(FeedbackTest, ADelayHoldsBackTheRestOfTheList) {
    FeedbackPlayer& player = MakePlayer();
    GameObject& target = GameObject::Create("Target");
    target.SetActive(false);
    // The delay ends at 0.5 s: the target is still inactive at 0.45 s and active at 0.55 s.
    Add<DelayEffect>(player).Seconds = 0.5f;
    auto& show = Add<SetActiveEffect>(player);
    show.Target = target;
    StepFrames(1); // the player's Start
    player.Play();
    StepSeconds(0.45f);
    EXPECT_FALSE(target.ActiveSelf());
    StepSeconds(0.1f);
    EXPECT_TRUE(target.ActiveSelf());
    // Playing again runs the list from its start.
    target.SetActive(false);
    show.Active = true;
    player.Play();
    StepSeconds(0.2f);
    player.Play();
    StepSeconds(0.4f);
    // 0.6 s after the first of these plays but only 0.4 s after the second: still inactive, so the
    // second play replaced the first run. At 0.55 s after the second it is active.
    EXPECT_FALSE(target.ActiveSelf());
    StepSeconds(0.15f);
    EXPECT_TRUE(target.ActiveSelf());
}

TEST_F(FeedbackTest, AScalePunchSwingsAndSettlesBackEvenWhenReplayed) {
    FeedbackPlayer& player = MakePlayer();
    auto& punch = Add<ScalePunchEffect>(player);
    punch.Duration = 0.3f;
    StepFrames(1);
    player.Play();
    StepFrames(3);
    // Three frames into the 0.3 s punch the scale must be off its resting value, or the checks
    // below would prove nothing.
    EXPECT_NE(player.GetTransform().LocalScale(), Vector3::One());
    player.Play(); // replay mid-punch: still settles at the original scale
    StepSeconds(0.1f);
    player.Play(Vector3{}, 2.0f);
    // The third play began 0.1 s after the second, with that punch still running; 0.4 s then
    // outlasts the 0.3 s duration. Taking the scale of the moment as the original would settle at
    // a wrong size.
    StepSeconds(0.4f);
    EXPECT_EQ(player.GetTransform().LocalScale(), Vector3::One());
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(FeedbackTest, AScalePunchAimedAtAnotherTargetLeavesTheRunningOnesToFinish) {
    FeedbackPlayer& player = MakePlayer();
    auto& punch = Add<ScalePunchEffect>(player);
    GameObject& first = GameObject::Create("First");
    GameObject& second = GameObject::Create("Second");
    GameObject& gone = GameObject::Create("Gone");
    StepFrames(1);
    // One effect is aimed at three targets in turn without a frame between, so three punches run
    // at once, each tied to the target it began with.
    for (GameObject* target : {&first, &gone, &second}) {
        punch.Target = target->GetTransform();
        player.Play();
    }
    // Destroyed mid-punch: its run must end without disturbing the two others or keeping the
    // player busy.
    Object::Destroy(&gone);
    StepFrames(4);
    EXPECT_GT(first.GetTransform().LocalScale().x, 1.1f);
    EXPECT_GT(second.GetTransform().LocalScale().x, 1.1f);
    StepSeconds(0.3f);
    EXPECT_EQ(first.GetTransform().LocalScale(), Vector3::One());
    EXPECT_EQ(second.GetTransform().LocalScale(), Vector3::One());
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(FeedbackTest, AFloatingTextRisesFadesAndGoes) {
    FeedbackPlayer& player = MakePlayer();
    auto& text = Add<FloatingTextEffect>(player);
    // Rising 2 units in 1 second while fading out means that halfway, at 0.5 s, the height is
    // about 1 and the alpha about 0.5.
    text.Duration = 1;
    text.RiseDistance = 2;
    text.Offset = {};
    StepFrames(1);
    player.GetEffect<FloatingTextEffect>()->Text = "+12$";
    player.Play(Vector3{3, 0, 0}, 1);
    // Must hold before the first element is read on the next line.
    ASSERT_EQ(text.Shown().size(), 1u);
    WorldText& shown = *text.Shown()[0];
    EXPECT_EQ(shown.GetText(), "+12$");
    // Watches for the text's destruction. The plain reference above must not be used once the text
    // has gone.
    Ref<WorldText> handle(shown);
    StepSeconds(0.5f);
    EXPECT_NEAR(shown.GetTransform().Position().y, 1.0f, 0.1f);
    EXPECT_NEAR(shown.GetColor().a, 0.5f, 0.05f);
    // 1.1 s in all, past the duration of 1, so the text object has been destroyed.
    StepSeconds(0.6f);
    EXPECT_FALSE(handle);
}

TEST_F(FeedbackTest, AColourFlashReturnsToTheRenderersColour) {
    FeedbackPlayer& player = MakePlayer();
    Renderer& renderer = player.GetGameObject().AddComponent<MeshRenderer>();
    renderer.GetMaterial().SetColor(Color{0, 0, 1, 1});
    auto& flash = Add<ColorFlashEffect>(player);
    flash.Target = renderer;
    flash.FlashColor = Color{1, 0, 0, 1};
    StepFrames(1);
    player.Play();
    // The flash colour is set within Play, before any frame is stepped.
    EXPECT_EQ(renderer.GetMaterial().GetColor(), (Color{1, 0, 0, 1}));
    StepSeconds(0.3f);
    EXPECT_EQ(renderer.GetMaterial().GetColor(), (Color{0, 0, 1, 1}));
}

TEST_F(FeedbackTest, AGraphicFlashFadesBackAndPutsTheColourBackWhenStopped) {
    FeedbackPlayer& player = MakePlayer();
    Image& image = player.GetGameObject().AddComponent<Image>();
    // Alpha 0 at rest, so a fade that ended at an opaque colour would be noticed.
    const Color clear{1, 0, 0, 0};
    image.SetColor(clear);
    auto& flash = Add<GraphicFlashEffect>(player);
    flash.Target = image;
    flash.FlashColor = Color{1, 0, 0, 0.6f};
    flash.Duration = 0.25f;
    StepFrames(1);
    player.Play();
    EXPECT_FLOAT_EQ(image.GetColor().a, 0.6f);
    StepSeconds(0.1f);
    // At 0.1 s of 0.25 the alpha lies strictly between the flash's 0.6 and the resting 0.
    const float fading = image.GetColor().a;
    EXPECT_LT(fading, 0.6f);
    EXPECT_GT(fading, 0.0f);
    // Played again mid-flash: it starts over from the colour it found at the first play.
    player.Play();
    EXPECT_FLOAT_EQ(image.GetColor().a, 0.6f);
    // Longer than one whole flash. Had the replay taken the half-faded colour as its start, the
    // image would not return to clear.
    StepSeconds(0.3f);
    EXPECT_EQ(image.GetColor(), clear);
    // A player disabled mid-flash leaves the graphic as it found it.
    player.Play();
    StepSeconds(0.05f);
    // Deactivating puts the colour back at once; no frame follows in which a running flash could
    // do it.
    player.GetGameObject().SetActive(false);
    EXPECT_EQ(image.GetColor(), clear);
}

TEST_F(FeedbackTest, EffectsComeFromContentAndSharedLists) {
    ContentFolder files;
    files.Write("assets/Pop.json", R"({"Type": "FeedbackEffectList", "Fields": {"Effects": [
        {"$type": "ScalePunch", "Duration": 0.5}]}})");
    files.Write("templates/Loader.json", R"({"Name": "Loader", "Components": [{"Type": "FeedbackPlayer",
        "Fields": {"List": "Pop", "Effects": [{"$type": "Delay", "Seconds": 0.25},
                                              {"$type": "SceneLoad", "DestinationScene": "Level 1"}]}}]})");
    World.LoadScene("S", [] {});
    Content::Current().SetRoot(files.Root());
    FeedbackPlayer& player = *Instantiate(Resources::Load("Loader")).GetComponent<FeedbackPlayer>();
    // One effect from the shared list and two of the player's own, with the shared one first.
    ASSERT_EQ(player.Effects.size(), 3u);
    // The cast is to a reference, so a wrong effect type throws and fails the test.
    EXPECT_EQ(dynamic_cast<ScalePunchEffect&>(*player.Effects[0]).Duration, 0.5f);
    EXPECT_EQ(player.GetEffect<SceneLoadEffect>()->DestinationScene, "Level 1");
    // The copy is the player's own.
    dynamic_cast<ScalePunchEffect&>(*player.Effects[0]).Duration = 2;
    EXPECT_EQ(
        dynamic_cast<ScalePunchEffect&>(*Content::Current().LoadAsset<FeedbackEffectList>("Pop")->Effects[0])
            .Duration,
        0.5f);
}

TEST_F(FeedbackTest, ASharedListIsThereBeforeThePlayerIsCreated) {
    // A parent's creation runs before its children's: a lookup from it must already see the shared list.
    auto list = std::make_shared<FeedbackEffectList>();
    list->Effects.push_back(std::make_unique<FloatingTextEffect>());
    World.LoadScene("S", [] {});
    GameObject& object = GameObject::Create("Player");
    // Keeps the player's creation callbacks from running until the SetActive(true) below, so the
    // lookup in between happens first.
    object.SetActive(false);
    FeedbackPlayer& player = object.AddComponent<FeedbackPlayer>();
    player.List = AssetRef<FeedbackEffectList>(list, "Texts");
    Add<DelayEffect>(player);
    // The list is already set and creation has not run, so this lookup itself must bring in the
    // shared effects.
    FloatingTextEffect* text = player.GetEffect<FloatingTextEffect>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text, list->Effects[0].get()); // the player's own copy
    object.SetActive(true);                  // creation copies nothing twice
    ASSERT_EQ(player.Effects.size(), 2u);
    EXPECT_EQ(player.GetEffect<FloatingTextEffect>(), text);
    // The delay was added before any shared effect was copied, yet it ends up second: shared
    // effects go in front.
    EXPECT_NE(dynamic_cast<DelayEffect*>(player.Effects[1].get()), nullptr);
}

TEST_F(FeedbackTest, HoldsTellsWhetherACachedEffectIsStillInTheList) {
    FeedbackPlayer& player = MakePlayer();
    auto& text = Add<FloatingTextEffect>(player);
    EXPECT_TRUE(player.Holds(&text));
    EXPECT_FALSE(player.Holds(nullptr));
    // Frees the effect, so from here on only the address of text may be used, not the effect
    // behind it.
    player.Effects.clear();
    EXPECT_FALSE(player.Holds(&text));
}

} // namespace
