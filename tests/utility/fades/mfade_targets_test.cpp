// The fade routine on each kind of target, and a fade waited on through a routine handle.
#include "utility/MComponentExtensions.h"
#include "utility/MFade.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::Color;
using engine::GameObject;
using Tessal::MFade;

namespace {

class Runner : public engine::Component {
public:
    std::vector<std::string> Trace;
    // The handle is taken by value, so the coroutine keeps its own share of it while suspended.
    engine::Routine FadeThenMark(std::shared_ptr<RoutineHandle> fade) {
        // Suspends until the handle reports that it is done; only then is the mark added.
        co_yield fade;
        Trace.push_back("faded");
    }
};

class MFadeTargetsTest : public engine::testing::EngineTest {
protected:
    Runner* Run = nullptr;
    void SetUp() override {
        World.LoadScene("Targets", [this] { Run = &GameObject::Create("Runner").AddComponent<Runner>(); });
    }
    void Frame(float dt) { GetEngine().Step(dt); }
};

// Bundles a target type with its setup, so that one loop can check the same easing on all of them.
struct Kind {
    const char* Name;
    // Makes a target at alpha 0 and its fade to alpha 1 over 1 s; `alpha` reads the target.
    std::function<std::shared_ptr<engine::IRoutine>(GameObject&, std::function<float()>& alpha)> Make;
};

} // namespace

TEST_F(MFadeTargetsTest, EveryKindEasesFromItsAlphaToTheEnd) {
    // The colour channels already match the white the fades aim for, so only the alpha has to
    // change.
    const Color clearWhite{1, 1, 1, 0};
    const Kind kinds[] = {
        {"image",
         [&](GameObject& go, std::function<float()>& alpha) {
             auto& image = go.AddComponent<engine::Image>();
             image.SetColor(clearWhite);
             // Captures the component by reference, so the reader is valid only as long as the
             // game object keeps that component.
             alpha = [&image] { return image.GetColor().a; };
             return MFade::FadeImage(&image, 1, Color::White(), true);
         }},
        {"ui text",
         [&](GameObject& go, std::function<float()>& alpha) {
             auto& text = go.AddComponent<engine::Text>();
             text.SetColor(clearWhite);
             alpha = [&text] { return text.GetColor().a; };
             return MFade::FadeUIText(&text, 1, Color::White());
         }},
        {"world text",
         [&](GameObject& go, std::function<float()>& alpha) {
             auto& text = go.AddComponent<engine::WorldText>();
             text.SetColor(clearWhite);
             alpha = [&text] { return text.GetColor().a; };
             return MFade::FadeWorldText(&text, 1, Color::White());
         }},
        {"canvas group",
         [&](GameObject& go, std::function<float()>& alpha) {
             auto& group = go.AddComponent<engine::CanvasGroup>();
             group.SetAlpha(0);
             alpha = [&group] { return group.Alpha(); };
             // The duration comes before the target alpha. A canvas group has no colour to pass,
             // unlike the other kinds.
             return MFade::FadeCanvasGroup(&group, 1, 1);
         }},
    };
    for (const Kind& kind : kinds) {
        GameObject& go = GameObject::Create(kind.Name);
        std::function<float()> alpha;
        auto fade = kind.Make(go, alpha);
        Frame(0.25f);
        engine::Coroutine running = Run->StartCoroutine(fade);
        // The first sample is taken after the start but before the next frame, and the start
        // itself must not move the alpha from 0.
        std::vector<float> seen{alpha()};
        for (int i = 0; i < 4; ++i) {
            Frame(0.25f);
            seen.push_back(alpha());
        }
        // These are the values of the smoothstep curve 3t² - 2t³ at quarter steps. At t = 0.25 it
        // gives 0.1875 - 0.03125 = 0.15625, and at 0.75 it gives 1.6875 - 0.84375 = 0.84375. All
        // are exact in binary, so plain equality works.
        EXPECT_EQ(seen, (std::vector<float>{0, 0.15625f, 0.5f, 0.84375f, 1})) << kind.Name;
        // The routine ends in the same frame that reaches alpha 1, without needing another one.
        EXPECT_FALSE(running.IsRunning()) << kind.Name;
    }
}

TEST_F(MFadeTargetsTest, AnImageTurnsRedAtOnceAndEasesOnlyItsAlpha) {
    auto& image = GameObject::Create("Image").AddComponent<engine::Image>();
    image.SetColor({1, 1, 1, 0.5f});
    Frame(0.25f);
    Run->StartCoroutine(MFade::FadeImage(&image, 1, Color::Red(), false));
    // No frame has passed since the start, so the routine sets red on its first run, within
    // StartCoroutine, and leaves the alpha at 0.5.
    EXPECT_EQ(image.GetColor(), (Color{1, 0, 0, 0.5f}));
    Frame(0.25f);
    EXPECT_EQ(image.GetColor().r, 1.0f);
    EXPECT_EQ(image.GetColor().g, 0.0f);
    // A quarter of the way the eased share is 0.15625. It is applied to the remaining 0.5 of
    // alpha, which gives 0.578125.
    EXPECT_FLOAT_EQ(image.GetColor().a, 0.5f + 0.5f * 0.15625f);
}

TEST_F(MFadeTargetsTest, ARoutineWaitsForAFadeThroughItsHandle) {
    auto& group = GameObject::Create("Group").AddComponent<engine::CanvasGroup>();
    Frame(0.25f);
    // Starts the fade right away and returns a handle to it. The 0.5 s last two frames of 0.25 s.
    auto handle = MComponentExtensions::RunRoutine(Run, MFade::FadeCanvasGroup(&group, 0.5f, 0));
    Run->StartCoroutine(Run->FadeThenMark(handle));
    Frame(0.25f);
    EXPECT_TRUE(Run->Trace.empty());
    EXPECT_FALSE(handle->IsDone());
    Frame(0.25f);
    EXPECT_EQ(group.Alpha(), 0.0f);
    EXPECT_TRUE(handle->IsDone());
    // The waiting routine gets one more frame to notice that the handle is done, so its mark is
    // checked only after this step.
    Frame(0.25f);
    EXPECT_EQ(Run->Trace, std::vector<std::string>{"faded"});
}
