#include "game/startup/LevelLoader.h"

#include "engine/core/Engine.h"

#include <algorithm>

void LevelLoader::Awake() {
    _loadScene = nullptr;
    _loadScene = engine::Deref(LoadingLevelFeedback.Get()).GetEffect<engine::SceneLoadEffect>();
}

void LevelLoader::LoadLevel(const std::string& levelName) {
    engine::FeedbackPlayer& player = *LoadingLevelFeedback;
    // The cached effect belongs to the player's list: use it only while the list still holds it.
    const bool held =
        std::ranges::any_of(player.Effects, [&](const auto& e) { return e.get() == _loadScene; });
    if (_loadScene == nullptr || !held)
        throw engine::NullReferenceException();
    _loadScene->DestinationScene = levelName;
    _loadsWhenAsked = engine::Engine::Current().Scenes().LoadCount();
    player.Play();
}

bool LevelLoader::IsLoading() const {
    const engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    if (_loadsWhenAsked < 0 || scenes.LoadCount() != _loadsWhenAsked)
        return false; // nothing asked for, or the scene has loaded since
    const engine::FeedbackPlayer* player = LoadingLevelFeedback.Get();
    return scenes.LoadPending() || (player != nullptr && player->IsPlaying());
}
