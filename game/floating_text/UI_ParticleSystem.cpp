/*
 * Animates one canvas text with tweens started at each spawn. SpawnSmallText gets the preset from
 * the manager found in Awake, styles the text and starts its fades, places it by one of two
 * routes, then starts the drift and, if the preset shakes, the punch. Init has to run first, since
 * the camera route reads the canvas it stores. Disabling the item stops the punch and restores the
 * scale for the next use.
 */
#include "game/floating_text/UI_ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/floating_text/InteractivityManager_UI.h"

#include <algorithm>

using engine::Vector3;

namespace {

constexpr float FadeSeconds = 0.2f;
constexpr float PunchShare = 0.2f; // of the duration
constexpr Vector3 Punch{1.01f, 1.01f, 1.01f};
constexpr int PunchVibrato = 2;
constexpr float PunchElasticity = 1;

} // namespace

void UI_ParticleSystem::Awake() {
    UiText = GetComponentInChildren<engine::Text>(true);
    imUI = GetComponentInParent<InteractivityManager_UI>();
}

void UI_ParticleSystem::OnDisable() {
    Reset();
}

void UI_ParticleSystem::Init(engine::Canvas& can) {
    Canvas = can;
}

const AnimationPreset* UI_ParticleSystem::GetPreset(int index) const {
    if (!imUI) {
        engine::Log::Error("UI_ParticleSystem on '" + Name() +
                           "': no InteractivityManager_UI on the item or above it, so no preset " +
                           std::to_string(index));
        return nullptr;
    }
    return imUI->GetPreset(index);
}

void UI_ParticleSystem::SpawnBigText(int Preset, const std::string& TextValue, Vector3 CanvasPos) {
    SpawnSmallText(Preset, TextValue, CanvasPos, true);
}

void UI_ParticleSystem::SpawnSmallText(int Preset, const std::string& TextValue, Vector3 WorldSpawnPos,
                                       bool UsePlaceholder) {
    const AnimationPreset* found = GetPreset(Preset);
    if (found == nullptr)
        return;
    // Works on a copy, so nothing below depends on the manager's list keeping its storage in
    // place.
    const AnimationPreset p = *found;
    SetFontStyle(p);
    UiText->SetText(TextValue);
    engine::Transform& text = UiText->GetTransform();
    if (UsePlaceholder) {
        text.SetPosition(WorldSpawnPos);
    } else {
        const Vector3 onCanvas = WorldToCanvasPosition(*Canvas, WorldSpawnPos);
        engine::Deref(UiText->GetRectTransform()).SetAnchoredPosition({onCanvas.x, onCanvas.y});
    }
    const float dx = engine::Random::Range(p.XRandom, -p.XRandom);
    // The move is relative, so it starts from the position set above and must follow it: YMovement
    // 100 ends 100 units higher, shifted sideways by dx.
    engine::Tweens::LocalMove(text, {dx, p.YMovement, 0}, p.Duration).SetRelative().SetEase(p.easeType);
    if (p.shake)
        _punch =
            engine::Tweens::PunchScale(text, Punch, PunchShare * p.Duration, PunchVibrato, PunchElasticity);
}

void UI_ParticleSystem::SetFontStyle(const AnimationPreset& animPreset) {
    UiText->GetGameObject().SetActive(true);
    UiText->SetFont(animPreset.fontType.Shared());
    UiText->SetFontSize(animPreset.fontSize);
    UiText->SetColor(animPreset.TextColor);
    // Each fade takes its starting alpha when it begins: the fade-in from TextColor's alpha.
    engine::Tweens::Fade(*UiText, 1.0f, FadeSeconds);
    // The fade-out ends with the item's time: a Duration of 1.5 delays it by 1.3 seconds, and the
    // manager returns the item at 1.5. Below 0.2 the delay is held at 0.
    engine::Tweens::Fade(*UiText, 0.0f, FadeSeconds)
        .SetDelay(std::max(0.0f, animPreset.Duration - FadeSeconds));
}

Vector3 UI_ParticleSystem::ViewportToCanvasPosition(const engine::Canvas& canvas,
                                                    Vector3 viewportPosition) const {
    engine::Rect rect;
    engine::TryGetObjectRect(canvas.GetGameObject(), rect);
    // Viewport coordinates run from 0 to 1, so subtracting 0.5 puts the origin at the centre: on
    // an 800 by 600 rectangle, (0.75, 0.5) gives (200, 0).
    return {(viewportPosition.x - 0.5f) * rect.width, (viewportPosition.y - 0.5f) * rect.height,
            viewportPosition.z * 0};
}

Vector3 UI_ParticleSystem::WorldToCanvasPosition(const engine::Canvas& canvas, Vector3 worldPosition) const {
    const Vector3 viewport = engine::Deref(engine::Camera::Main()).WorldToViewportPoint(worldPosition);
    return ViewportToCanvasPosition(canvas, viewport);
}

Vector3 UI_ParticleSystem::GetCanvasPosFromWorldPos(Vector3 WorldPos) const {
    return WorldToCanvasPosition(*Canvas, WorldPos);
}

void UI_ParticleSystem::Reset() {
    // The punch is stopped too: left running in the pool, it would go on writing the scale after this.
    _punch.Kill();
    // The text may be absent here, for instance when it was destroyed before the item was
    // disabled.
    if (UiText)
        UiText->GetTransform().SetLocalScale(Vector3::One());
}
