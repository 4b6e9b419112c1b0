/*
 * Drives the coroutine returned by MFade::FadeSprite one step at a time and checks the colour it
 * leaves on the sprite's material. StartCoroutine runs the first step at once, and a Frame call
 * afterwards runs the next one. The tests that watch progress call Frame before starting, so that
 * a known delta time is already in place at the first step. Shared is the material assigned to the
 * sprite, and the fade must leave it alone by writing to the renderer's own material instead.
 */
#include "utility/MFade.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using Tessal::MFade;

namespace {

// Hosts the coroutines on a separate object, so destroying the sprite's object leaves the host in
// place and the fade itself has to notice the loss.
class Runner : public engine::Component {};

class MFadeTest : public engine::testing::EngineTest {
protected:
    Runner* Run = nullptr;
    SpriteRenderer* Sprite = nullptr;
    std::shared_ptr<engine::Material> Shared =
        std::make_shared<engine::Material>("Shared", Color{1, 1, 1, 0});

    void SetUp() override {
        World.LoadScene("Fade", [this] {
            Run = &GameObject::Create("Runner").AddComponent<Runner>();
            Sprite = &GameObject::Create("Sprite").AddComponent<SpriteRenderer>();
            Sprite->SetMaterial(Shared);
        });
    }
    void Frame(float dt) { GetEngine().Step(dt); }
    // Reads through SharedMaterial, which creates no private material and so does not disturb what
    // the tests check.
    Color SpriteColor() { return Sprite->SharedMaterial()->GetColor(); }
    // Goes through GetMaterial, so the alpha lands on the renderer's own material and Shared stays
    // at 0.
    void SetAlpha(float a) {
        Color c = Sprite->GetMaterial().GetColor();
        c.a = a;
        Sprite->GetMaterial().SetColor(c);
    }
};

} // namespace

TEST_F(MFadeTest, EasesWithSmoothStepThenWritesTheExactEnd) {
    Frame(0.25f);
    const Color end{0.2f, 0.4f, 0.6f, 1};
    engine::Coroutine fade = Run->StartCoroutine(MFade::FadeSprite(Sprite, 1, end, false));
    // Smoothstep t * t * (3 - 2t) at t = 0, 0.25, 0.5 and 0.75; for 0.25 that is 0.0625 * 2.5 =
    // 0.15625.
    const float eased[] = {0, 0.15625f, 0.5f, 0.84375f};
    for (float alpha : eased) {
        EXPECT_EQ(SpriteColor(), (Color{0.2f, 0.4f, 0.6f, alpha}));
        EXPECT_TRUE(fade.IsRunning());
        Frame(0.25f);
    }
    EXPECT_EQ(SpriteColor(), end) << "the fifth step writes the end colour";
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_NE(Sprite->SharedMaterial(), Shared) << "the renderer's own material is faded";
    EXPECT_EQ(Shared->GetColor(), (Color{1, 1, 1, 0}));
}

// The first step already writes the red of the target, while the alpha still has its starting
// value of 0.5.
TEST_F(MFadeTest, TheColourChangesAtOnceOnlyTheAlphaEases) {
    Sprite->GetMaterial().SetColor({1, 1, 1, 0.5f});
    Frame(0.1f);
    Run->StartCoroutine(MFade::FadeSprite(Sprite, 2, Color::Red()));
    EXPECT_EQ(SpriteColor(), (Color{1, 0, 0, 0.5f}));
}

// 0.25 / 0 is infinite and 0 / 0 is NaN. The loop must end on both, so its condition has to be one
// that a NaN fails, such as progress < 1.
TEST_F(MFadeTest, ZeroDurationFinishesOnTheSecondStep) {
    for (float delta : {0.25f, 0.0f}) { // an infinite progress, or NaN when the delta is 0 too
        SetAlpha(0.3f);
        Frame(delta);
        engine::Coroutine fade = Run->StartCoroutine(MFade::FadeSprite(Sprite, 0, Color{1, 1, 1, 1}));
        EXPECT_EQ(SpriteColor().a, 0.3f);
        EXPECT_TRUE(fade.IsRunning());
        Frame(delta);
        EXPECT_EQ(SpriteColor().a, 1.0f);
        EXPECT_FALSE(fade.IsRunning());
    }
}

TEST_F(MFadeTest, ScaledFadeWaitsWhileTimeIsStoppedUnscaledRunsOn) {
    engine::Time::SetTimeScale(0);
    Frame(0.25f);
    // With a scaled delta of 0 the progress stays at 0, so each step writes the starting alpha 0
    // over the 0.9 set just before. This also shows that the start value is read once, not on each
    // frame.
    engine::Coroutine scaled = Run->StartCoroutine(MFade::FadeSprite(Sprite, 1, Color{1, 1, 1, 1}, false));
    for (int i = 0; i < 10; ++i) {
        SetAlpha(0.9f); // rewritten each frame with the same eased value
        Frame(0.25f);
        EXPECT_EQ(SpriteColor().a, 0.0f);
    }
    EXPECT_TRUE(scaled.IsRunning());
    // Left running, this fade would keep writing alpha 0 to the same sprite and spoil the unscaled
    // readings.
    Run->StopCoroutine(scaled);

    SetAlpha(0);
    engine::Coroutine unscaled = Run->StartCoroutine(MFade::FadeSprite(Sprite, 1, Color{1, 1, 1, 1}, true));
    std::vector<float> alphas;
    for (int i = 0; i < 4; ++i) {
        Frame(0.25f);
        alphas.push_back(SpriteColor().a);
    }
    EXPECT_EQ(alphas, (std::vector<float>{0.15625f, 0.5f, 0.84375f, 1.0f}));
    EXPECT_FALSE(unscaled.IsRunning());

    // The time scale is static state, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1);
}

// 0.25 / -1 moves the progress below 0, where the eased value stays at 0: the alpha is held at its
// start, 0.25, until the target goes.
TEST_F(MFadeTest, NegativeDurationNeverFinishes) {
    SetAlpha(0.25f);
    Frame(0.25f);
    engine::Coroutine fade = Run->StartCoroutine(MFade::FadeSprite(Sprite, -1, Color{1, 1, 1, 1}));
    for (int i = 0; i < 30; ++i) {
        SetAlpha(0.7f);
        Frame(0.25f);
        ASSERT_EQ(SpriteColor().a, 0.25f);
    }
    EXPECT_TRUE(fade.IsRunning());
    engine::Object::Destroy(Sprite->GetGameObject());
    Frame(0.25f);
    EXPECT_FALSE(fade.IsRunning()) << "ends once its target is gone";
}

TEST_F(MFadeTest, ATargetDestroyedBeforeTheFirstStepIsNotRead) {
    // Keeps the renderer's memory valid after Destroy, because the checks below still read its
    // material.
    auto keep = Sprite->KeepAlive(Sprite);
    engine::Object::Destroy(Sprite->GetGameObject());
    engine::Coroutine fade = Run->StartCoroutine(MFade::FadeSprite(Sprite, 1, Color::Red()));
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_EQ(Sprite->SharedMaterial(), Shared) << "no private material was made: nothing read";
    EXPECT_FALSE(Run->StartCoroutine(MFade::FadeSprite(nullptr, 1, Color::Red())).IsRunning());
}

TEST_F(MFadeTest, ATargetDestroyedMidwayOrOnTheLastFrameGetsNoMoreWrites) {
    for (int framesBeforeDestroy : {1, 4}) {
        GameObject& object = GameObject::Create("Faded");
        SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
        auto keep = sprite.KeepAlive(&sprite);
        sprite.GetMaterial().SetColor({1, 1, 1, 0});
        Frame(0.25f);
        engine::Coroutine fade = Run->StartCoroutine(MFade::FadeSprite(&sprite, 1, Color{1, 1, 1, 1}));
        // Runs 0 or 3 frames after the start, leaving alpha 0 or 0.84375. In the second case the
        // next frame would have been the final write of 1, which the destroyed target must not
        // get.
        for (int i = 0; i < framesBeforeDestroy - 1; ++i)
            Frame(0.25f);
        const Color before = sprite.SharedMaterial()->GetColor();
        engine::Object::Destroy(object);
        Frame(0.25f);
        EXPECT_FALSE(fade.IsRunning());
        EXPECT_EQ(sprite.SharedMaterial()->GetColor(), before) << framesBeforeDestroy;
        EXPECT_LT(before.a, 1.0f);
    }
}

TEST_F(MFadeTest, AFinishedFadeStaysFinishedAndCannotBeReset) {
    Frame(0.25f);
    auto fade = MFade::FadeSprite(Sprite, 0.25f, Color{1, 1, 1, 1});
    EXPECT_TRUE(fade->MoveNext());
    EXPECT_EQ(SpriteColor().a, 0.0f);
    EXPECT_FALSE(fade->MoveNext()) << "the progress reached 1: the final write ends it";
    EXPECT_EQ(SpriteColor().a, 1.0f);
    SetAlpha(0.5f);
    EXPECT_FALSE(fade->MoveNext());
    EXPECT_EQ(SpriteColor().a, 0.5f) << "nothing written after the end";
    EXPECT_THROW(fade->Reset(), engine::NotSupportedException);
}
