// What the game adds to a new engine before it starts: its content types, the content folder and its
// scenes, and the start-up hook that creates the services.
#pragma once

#include <string>

namespace engine {
class Engine;
}

/// Registers the game's types, reads the manifest under `contentRoot` and adds the start-up hook.
void SetUpGame(engine::Engine& engine, const std::string& contentRoot);
