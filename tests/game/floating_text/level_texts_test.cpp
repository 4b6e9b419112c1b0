// The floating texts of every level, as its canvas shows them: several at once stay legible and keep off the
// shop's sign. Texts shown a quarter of a second apart (payments in a busy wave, quick taps on an upgrade)
// stand at least three quarters of a line apart while both are clearly visible, and no text's top ever
// reaches the sign.
#include "game/floating_text/InteractivityManager_UI.h"
#include "game/floating_text/UI_ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "tests/game/ShippedContentTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// A text as the screen shows it: its middle (screen pixels from the bottom left), its size and alpha.
struct Shown {
    float Y, Size, Alpha;
};

class LevelTextsTest : public ShippedContentTest {
protected:
    std::vector<Shown> TextsShown() {
        std::vector<Shown> shown;
        for (const UI_ParticleSystem* item : Find("Canvas").GetComponentsInChildren<UI_ParticleSystem>()) {
            const Text& text = *item->GetComponentInChildren<Text>();
            float size = 0;
            for (const TextRun& run : text.Runs())
                size = std::max(size, run.Size);
            shown.push_back({text.GetTransform().Position().y, size, text.GetColor().a});
        }
        return shown;
    }
    /// The lowest point of the shop's sign on the screen.
    float SignBottom() {
        const Camera& camera = Deref(Camera::Main());
        const Transform& frame = Find("Shop/Building/Sign frame").GetTransform();
        float bottom = 1e9f;
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f})
                    bottom = std::min(bottom, camera.WorldToScreenPoint(frame.TransformPoint({x, y, z})).y);
        return bottom;
    }
};

TEST_F(LevelTextsTest, InEveryLevelTextsAQuarterSecondApartStandApartAndBelowTheShopsSign) {
    struct Case {
        int Preset;
        const char* Text;
    };
    for (int n = 1; n <= 5; ++n) {
        const std::string level = "Level " + std::to_string(n);
        for (const Case& c : {Case{0, "<size=150%>+12$</size>"}, Case{1, "+MORE CARS!"}}) {
            SCOPED_TRACE(level + ", preset " + std::to_string(c.Preset));
            GetEngine().Scenes().LoadSceneNow(level);
            StepFrames(1);
            InteractivityManager_UI& manager = *InteractivityManager_UI::imui;
            const float sign = SignBottom();
            int closest = 0, onSign = 0;
            for (int frame = 0; frame < 150; ++frame) {
                if (frame % 15 == 0 && frame < 60) // four texts, a quarter of a second apart
                    manager.PlayCanvas_SpawnBigText(c.Preset, c.Text);
                StepFrames(1);
                const std::vector<Shown> shown = TextsShown();
                for (std::size_t i = 0; i < shown.size(); ++i) {
                    if (shown[i].Alpha > 0.05f && shown[i].Y + shown[i].Size / 2 >= sign)
                        ++onSign;
                    for (std::size_t j = i + 1; j < shown.size(); ++j)
                        if (shown[i].Alpha >= 0.5f && shown[j].Alpha >= 0.5f &&
                            std::abs(shown[i].Y - shown[j].Y) <
                                0.75f * std::max(shown[i].Size, shown[j].Size))
                            ++closest;
                }
            }
            EXPECT_EQ(closest, 0) << "frames with two texts closer than three quarters of a line";
            EXPECT_EQ(onSign, 0) << "frames with a text on the sign, whose lowest point is at " << sign;
        }
    }
}

} // namespace
