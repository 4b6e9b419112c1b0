#include "game/GameSetUp.h"

#include "engine/core/Engine.h"
#include "engine/serialization/Content.h"
#include "game/GameTypes.h"
#include "game/startup/ServicesRuntimeInitialization.h"

void SetUpGame(engine::Engine& engine, const std::string& contentRoot) {
    RegisterGameTypes();
    engine::Content& content = engine.GetSystem<engine::Content>();
    content.SetRoot(contentRoot);
    content.LoadManifest();
    engine.AddStartupHook(&ServicesRuntimeInitialization::Execute);
}
