// Scene pieces for the level-loading tests: a LevelLoader whose feedback list counts its plays.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/SceneLoadEffect.h"
#include "game/startup/LevelLoader.h"
#include "tests/game/startup/FieldSetter.h"

#include <memory>

/// Counts the plays of the list it is in.
class CountingEffect : public engine::FeedbackEffectOf<CountingEffect> {
public:
    explicit CountingEffect(int* plays = nullptr) : _plays(plays) {}
    void Play(const engine::FeedbackContext&) override {
        if (_plays != nullptr)
            ++*_plays;
    }

private:
    int* _plays;
};

/// A "Loader" object with a feedback player (a counting effect, then a scene load unless `withSceneLoad`
/// is false) and a LevelLoader pointed at it. Call inside a scene builder.
inline LevelLoader& MakeLevelLoader(int* plays, bool withSceneLoad = true) {
    auto& object = engine::GameObject::Create("Loader");
    auto& player = object.AddComponent<engine::FeedbackPlayer>();
    player.Effects.push_back(std::make_unique<CountingEffect>(plays));
    if (withSceneLoad)
        player.Effects.push_back(std::make_unique<engine::SceneLoadEffect>());
    auto& loader = object.AddComponent<LevelLoader>();
    SetField(loader, "LoadingLevelFeedback", engine::Ref<engine::FeedbackPlayer>(player));
    return loader;
}
