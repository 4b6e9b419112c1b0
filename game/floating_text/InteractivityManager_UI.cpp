/*
 * Turns a request for floating text into one pooled item under the canvas. Each of the two play
 * methods looks up the preset, has SpawnItem prepare an item, then calls SpawnSmallText on it; the
 * big form does this at once, the small form inside a coroutine.
 */
#include "game/floating_text/InteractivityManager_UI.h"

#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "game/floating_text/UI_ParticleSystem.h"

void InteractivityManager_UI::Awake() {
    imui = this;
}

const AnimationPreset* InteractivityManager_UI::GetPreset(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= AnimationPresets.size()) {
        // A configuration error: nothing is spawned.
        engine::Log::Error("InteractivityManager_UI on '" + Name() + "': no animation preset " +
                           std::to_string(index) + " (the list holds " +
                           std::to_string(AnimationPresets.size()) + ")");
        return nullptr;
    }
    return &AnimationPresets[static_cast<std::size_t>(index)];
}

UI_ParticleSystem& InteractivityManager_UI::SpawnItem(const AnimationPreset& preset) {
    const float duration = preset.Duration; // the spawn may run callbacks: read the preset first
    UI_ParticleSystem& item = engine::Pool::Spawn(textParticleSystemTemplate, canvas->GetTransform());
    engine::Pool::Despawn(item, duration);
    // Must come before the item's SpawnSmallText, which reads this canvas when it places a text by
    // camera.
    item.Init(*canvas);
    return item;
}

void InteractivityManager_UI::PlayCanvas_SpawnBigText(int preset, const std::string& Text) {
    const AnimationPreset* p = GetPreset(preset);
    if (p == nullptr)
        return;
    UI_ParticleSystem& item = SpawnItem(*p);
    // With true the title's position is used as it is, with no camera projection.
    item.SpawnSmallText(preset, Text, CanvasTitlePos->GetTransform().Position(), true);
}

void InteractivityManager_UI::PlayCanvas_SpawnSmallText(int preset, engine::Vector3 worldpos,
                                                        const std::string& Text, float delay) {
    StartCoroutine(SpawnSmallTextAfter(preset, worldpos, Text, delay));
}

// The text is taken by value so that the coroutine owns its copy; the caller's string may be gone
// when the wait ends.
engine::Routine InteractivityManager_UI::SpawnSmallTextAfter(int preset, engine::Vector3 worldpos,
                                                             std::string text, float delay) {
    co_yield engine::WaitForSeconds{delay};
    // Looked up after the wait, because a pointer into AnimationPresets taken earlier would dangle
    // if the list were resized meanwhile.
    const AnimationPreset* p = GetPreset(preset);
    if (p == nullptr)
        co_return;
    UI_ParticleSystem& item = SpawnItem(*p);
    item.SpawnSmallText(preset, text, worldpos, false);
}
