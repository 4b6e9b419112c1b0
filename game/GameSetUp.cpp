/*
 * Prepares an engine for the game: types, then content, then the start-up hook.
 */
#include "game/GameSetUp.h"

#include "engine/core/Engine.h"
#include "engine/serialization/Content.h"
#include "game/GameTypes.h"
#include "game/startup/GameEnvironment.h"
#include "game/startup/ServicesRuntimeInitialization.h"

void SetUpGame(engine::Engine& engine, const std::string& contentRoot, const std::string& sceneToPlay) {
    RegisterGameTypes();
    engine::Content& content = engine.GetSystem<engine::Content>();
    // The root comes first, since the manifest is read from under it.
    content.SetRoot(contentRoot);
    content.LoadManifest();
    GameEnvironment::SceneToPlay = sceneToPlay;
    // Only added here, not called, so SceneToPlay is already set when it runs.
    engine.AddStartupHook(&ServicesRuntimeInitialization::Execute);
}
