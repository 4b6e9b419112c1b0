// One canvas floating text, taken from and returned to the object pool by InteractivityManager_UI. Its
// template holds one text whose anchored position is measured from the canvas centre. All motion is tweens:
// there is no per-frame code.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/floating_text/AnimationPreset.h"

#include <string>

class InteractivityManager_UI;

class UI_ParticleSystem : public engine::Component {
public:
    /// Styles the text with preset `Preset`, sets it to `TextValue`, places it (at the world position
    /// `WorldSpawnPos` with `UsePlaceholder`, else over the point where the main camera sees it) and starts
    /// the rise, the fades and, when the preset shakes, the punch.
    void SpawnSmallText(int Preset, const std::string& TextValue, engine::Vector3 WorldSpawnPos,
                        bool UsePlaceholder);
    /// SpawnSmallText at the world position `CanvasPos`.
    void SpawnBigText(int Preset, const std::string& TextValue, engine::Vector3 CanvasPos);
    /// A viewport point of the main camera as an offset from the centre of `canvas` (its rectangle's size).
    engine::Vector3 ViewportToCanvasPosition(const engine::Canvas& canvas,
                                             engine::Vector3 viewportPosition) const;

    template <class Visitor>
    void Reflect(Visitor& v) {
        v("UiText", UiText);
        v("Canvas", Canvas);
    }

protected:
    /// Finds the text on the item or below it and the manager on the item or above it.
    void Awake() override;
    /// Back in the pool: Reset.
    void OnDisable() override;

private:
    friend class InteractivityManager_UI;
    /// The canvas used for placing; set by the manager at every spawn.
    void Init(engine::Canvas& can);

    const AnimationPreset* GetPreset(int index) const;
    void SetFontStyle(const AnimationPreset& animPreset);
    engine::Vector3 WorldToCanvasPosition(const engine::Canvas& canvas, engine::Vector3 worldPosition) const;
    engine::Vector3 GetCanvasPosFromWorldPos(engine::Vector3 WorldPos) const;
    /// Undoes a punch that had not settled.
    void Reset();

    engine::Ref<InteractivityManager_UI> imUI;
    engine::Ref<engine::Text> UiText;
    engine::Ref<engine::Canvas> Canvas;
    engine::Tween _punch;
};
