// The application: the engine, and either the window's frame loop (real frame time, drawn every frame) or
// the headless loop (fixed frame time, drawn only for a screenshot).
#pragma once

#include "app/Options.h"

#include <functional>

namespace engine {
class Engine;
}

namespace app {

/// What the game adds to a new engine before it starts: scenes, start-up hooks, content.
using EngineSetUp = std::function<void(engine::Engine&)>;

/// Runs the game as the options say; returns the process exit code: the engine's once it has quit (non-zero
/// when the quit save failed). SIGINT, SIGTERM and SIGHUP end the loop like closing the window does (SIGHUP
/// not when the process started with it ignored, as under nohup). Errors of the platform
/// layer (no display, no GL context, no font, an unwritable screenshot) throw with a message for the user;
/// the engine has quit by then.
int Run(const Options& options, const EngineSetUp& setUp = {});

} // namespace app
