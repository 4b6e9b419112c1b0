// The scene's canvas floating texts: pooled texts that rise with a random sideways drift, fade in and out
// and may punch in scale, each animated by a numbered preset (0: the shop's income, 1: upgrades).
//
//   InteractivityManager_UI::imui->PlayCanvas_SpawnBigText(0, "<size=150%>+12$</size>");
//
// The manager sits on the canvas object (or above it), so that the items spawned under the canvas find it.
#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/floating_text/AnimationPreset.h"

#include <string>
#include <vector>

class UI_ParticleSystem;

class InteractivityManager_UI : public engine::Component {
public:
    /// The manager created last; set at creation and never cleared (absent once that manager is destroyed).
    static inline engine::Ref<InteractivityManager_UI> imui;

    /// Presets by index.
    std::vector<AnimationPreset> AnimationPresets;

    /// Shows `Text` (rich text) at CanvasTitlePos, animated by preset `preset`. A preset outside the list
    /// logs an error and shows nothing.
    void PlayCanvas_SpawnBigText(int preset, const std::string& Text);
    /// After `delay` seconds of game time, shows `Text` over the point where the main camera sees
    /// `worldpos`. Runs on this manager and ends with it.
    void PlayCanvas_SpawnSmallText(int preset, engine::Vector3 worldpos, const std::string& Text,
                                   float delay);

    template <class Visitor>
    void Reflect(Visitor& v) {
        v("textParticleSystemTemplate", textParticleSystemTemplate);
        v("CanvasTitlePos", CanvasTitlePos);
        v("canvas", canvas);
        v("AnimationPresets", AnimationPresets);
    }

protected:
    void Awake() override;

private:
    friend class UI_ParticleSystem;
    /// Preset `index`, or nullptr after logging an error that names the index and this manager.
    const AnimationPreset* GetPreset(int index) const;
    /// Spawns an item under the canvas, schedules its return to the pool and gives it the canvas.
    UI_ParticleSystem& SpawnItem(const AnimationPreset& preset);
    engine::Routine SpawnSmallTextAfter(int preset, engine::Vector3 worldpos, std::string text, float delay);

    engine::TemplateRef<UI_ParticleSystem> textParticleSystemTemplate;
    engine::Ref<engine::RectTransform> CanvasTitlePos;
    engine::Ref<engine::Canvas> canvas;
};
