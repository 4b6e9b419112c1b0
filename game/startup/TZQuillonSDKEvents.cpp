/*
 * Connects the analytics SDK to the game in two directions. Awake starts the SDK, whose ready
 * notice leads to the loading of the saved level through LevelLoader. While the component is
 * enabled, level events are passed on to the SDK, numbered by the active scene.
 */
#include "game/startup/TZQuillonSDKEvents.h"

#include "engine/analytics/AnalyticsSdk.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/startup/LevelEnvironment.h"
#include "game/startup/LevelLoader.h"
#include "game/startup/SavedLevel.h"
#include "game/startup/ServiceLocator.h"

#include <cstdint>
#include <optional>

namespace {

// The number is the active scene's index, not the N of a "Level N" name.
std::int64_t ActiveLevelNumber() {
    return static_cast<std::int64_t>(engine::Engine::Current().Scenes().ActiveSceneIndex());
}

} // namespace

void TZQuillonSDKEvents::Awake() {
    engine::GameObject::DontDestroyOnLoad(GetGameObject());
    // The listener is added before Initialize, so a ready notice raised during that call is not
    // missed.
    engine::AnalyticsSdk::Api().AddReadyListener(*this, [this] { OnQuillonReady(); });
    engine::AnalyticsSdk::Api().Initialize(std::nullopt);
}

void TZQuillonSDKEvents::OnQuillonReady() {
    // The lookup comes first: if no loader is registered it throws before SavedLevel can change
    // the record.
    LevelLoader& loader = ServiceLocator::GetService<LevelLoader>();
    loader.LoadLevel(SavedLevel());
}

void TZQuillonSDKEvents::OnEnable() {
    LevelEnvironment::OnLevelStarted.Subscribe(this, &TZQuillonSDKEvents::LevelStarted);
    LevelEnvironment::OnLevelWinCompleted.Subscribe(this, &TZQuillonSDKEvents::LevelEnded);
    LevelEnvironment::OnLevelFailStarted.Subscribe(this, &TZQuillonSDKEvents::LevelFailed);
}

// Mirrors OnEnable pair by pair; a subscription added there needs its removal here, or the event
// keeps a handler of a disabled component.
void TZQuillonSDKEvents::OnDisable() {
    LevelEnvironment::OnLevelStarted.Unsubscribe(this, &TZQuillonSDKEvents::LevelStarted);
    LevelEnvironment::OnLevelWinCompleted.Unsubscribe(this, &TZQuillonSDKEvents::LevelEnded);
    LevelEnvironment::OnLevelFailStarted.Unsubscribe(this, &TZQuillonSDKEvents::LevelFailed);
}

void TZQuillonSDKEvents::LevelStarted() {
    engine::AnalyticsSdk::Api().NotifyLevelStarted(ActiveLevelNumber(), {});
}

void TZQuillonSDKEvents::LevelEnded() {
    engine::AnalyticsSdk::Api().NotifyLevelCompleted(ActiveLevelNumber(), {}, std::nullopt);
}

void TZQuillonSDKEvents::LevelFailed() {
    engine::AnalyticsSdk::Api().NotifyLevelFailed(ActiveLevelNumber(), {}, std::nullopt);
}
