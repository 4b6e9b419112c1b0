// What the game adds to a new engine before it starts: its content types, the content folder and its
// scenes, and the start-up hook that creates the services.
#pragma once

#include <string>

namespace engine {
class Engine;
}

/// Registers the game's types, reads the manifest under `contentRoot` and adds the start-up hook. A
/// `sceneToPlay` (the command line's --play) is what the start-up loads in place of the saved level; the
/// save is restored and written as usual and keeps its own level.
void SetUpGame(engine::Engine& engine, const std::string& contentRoot, const std::string& sceneToPlay = {});
