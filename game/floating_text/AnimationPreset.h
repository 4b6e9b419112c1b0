// One animation recipe of the canvas floating texts, an element of InteractivityManager_UI::AnimationPresets.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/serialization/AssetRef.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Font.h"

class AnimationPreset {
public:
    /// Seconds the text lives: its rise; its fade-out ends and the pool takes it back then (editor: 0.1 to
    /// 8).
    float Duration = 1;
    /// How far the text rises, in its parent's local units on the canvas (editor: 0 to 600).
    float YMovement = 120;
    /// The largest sideways drift, either way (editor: 0 to 600).
    float XRandom = 10;
    /// Not read.
    engine::Vector3 Movement{};
    /// Not read.
    engine::Vector3 RandomMovement{};
    /// The ease of the rise; Unset is the tween library's default.
    engine::Ease easeType = engine::Ease::Unset;
    /// Set at each spawn, alpha included: the fade-in starts from this alpha.
    engine::Color TextColor = engine::Color::Clear();
    /// Adds a scale punch.
    bool shake = false;
    float fontSize = 0;
    /// None: the default font.
    engine::AssetRef<const engine::Font> fontType;

    template <class Visitor>
    void Reflect(Visitor& v) {
        v("Duration", Duration);
        v("YMovement", YMovement);
        v("XRandom", XRandom);
        v("Movement", Movement);
        v("RandomMovement", RandomMovement);
        v("easeType", easeType);
        v("TextColor", TextColor);
        v("shake", shake);
        v("fontSize", fontSize);
        v("fontType", fontType);
    }
};
