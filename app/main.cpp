// The game executable: command line, then the window or the headless runner.
#include "app/App.h"
#include "app/Options.h"
#include "engine/io/Files.h"
#include "game/GameSetUp.h"

#include <csignal>
#include <exception>
#include <iostream>

namespace {
void OnStopSignal(int) {
    app::RequestStop();
}
} // namespace

int main(int argc, char** argv) {
    app::Options options;
    if (int exitCode = app::ParseOptions(argc, argv, options); exitCode >= 0)
        return exitCode;

    if (!options.DataDir.empty())
        engine::Files::SetPersistentDataPath(options.DataDir);

    // Ctrl+C and a polite kill end the frame loop, so the quit callbacks (the save) still run.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    try {
        return app::Run(options, [](engine::Engine& engine) { SetUpGame(engine, IDLESHOP_CONTENT_DIR); });
    } catch (const std::exception& e) {
        std::cerr << "idleshop: " << e.what() << "\n";
        return 1;
    }
}
