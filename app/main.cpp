// The game executable: command line, then the headless runner.
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <cstdio>

int main(int argc, char** argv) {
    app::Options options;
    if (int exitCode = app::ParseOptions(argc, argv, options); exitCode >= 0)
        return exitCode;

    if (!options.DataDir.empty())
        engine::Files::SetPersistentDataPath(options.DataDir);

    engine::EngineOptions engineOptions;
    engineOptions.Seed = options.Seed;
    engine::Engine engine(engineOptions);
    engine.Start();

    // Headless: fixed frame time, until the frame count is reached or the game asks to quit.
    constexpr float frameTime = 1.0f / 60.0f;
    for (long long frame = 0; options.Frames < 0 || frame < options.Frames; ++frame) {
        if (engine.QuitRequested())
            break;
        engine.Step(frameTime);
    }
    engine.Quit();
    return 0;
}
