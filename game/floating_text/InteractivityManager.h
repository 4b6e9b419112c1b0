// Floating texts in the 3D world, shown by playing two feedback players that each hold a floating-text
// effect: small texts at a world point, big texts anchored to BigTextPos, and random messages. Nothing in
// the game calls it; scene data may.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FloatingTextEffect.h"
#include "engine/math/Vector.h"
#include "game/floating_text/InteractivityManager_UI.h"

#include <optional>
#include <string>
#include <vector>

class InteractivityManager : public engine::Component {
public:
    /// The manager created last (absent once it is destroyed); nothing reads it.
    static inline engine::Ref<InteractivityManager> im;
    /// The canvas-text manager on the same object, looked up at creation; nothing reads it.
    engine::Ref<InteractivityManager_UI> imui;

    /// Shows `Text` through FB_SmallText at `SpawnPos`.
    void Play_IMSmallText(engine::Vector3 SpawnPos, std::string Text);
    /// Shows `Message` (a random text when `randomText` is set) through FB_SmallText, under the screen
    /// point that BigTextPos's position reads as, at the main camera's z.
    void Play_IMBigText(bool randomText, std::string Message);
    /// A random element of RandomTexts; an empty list logs an error and gives "".
    std::string GetRandomText();
    /// Shows `Text` through FB_BigText at `SpawnPos`, following BigTextPos; `useRandom` changes nothing.
    void SpawnBigText(bool useRandom, std::string Text, engine::Vector3 SpawnPos);
    /// Moves BigTextPos under the top centre of the screen, at minus the main camera's z, and returns that
    /// point at depth 0.
    engine::Vector3 SetSpawPos();

    /// The editor fields, in declaration order.
    template <class Visitor>
    void Reflect(Visitor& v) {
        v("FB_SmallText", FB_SmallText);
        v("FB_BigText", FB_BigText);
        v("BigTextPos", BigTextPos);
        v("RandomTexts", RandomTexts);
    }

protected:
    void Awake() override;

private:
    void Init();
    /// The pick, or nothing (with one error logged) when RandomTexts is empty.
    std::optional<std::string> PickRandomText() const;
    /// The cached small effect, while FB_SmallText still holds it.
    engine::FloatingTextEffect& SmallText() const;

    engine::Ref<engine::FeedbackPlayer> FB_SmallText;
    engine::Ref<engine::FeedbackPlayer> FB_BigText;
    engine::Ref<engine::Transform> BigTextPos;
    std::vector<std::string> RandomTexts;

    engine::FloatingTextEffect* Small_FloatingText = nullptr;
    engine::FloatingTextEffect* Big_FloatingText = nullptr;
    static inline engine::Vector3 defaultSpawnPos{};
};
