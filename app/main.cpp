// The game executable: command line, then the window or the headless runner.
#include "app/App.h"
#include "app/HeapSettings.h"
#include "app/Options.h"
#include "engine/io/Files.h"
#include "game/GameSetUp.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    app::KeepFreedHeapMemory();
    app::Options options;
    if (int exitCode = app::ParseOptions(argc, argv, options); exitCode >= 0)
        return exitCode;

    if (!options.DataDir.empty())
        engine::Files::SetPersistentDataPath(options.DataDir);

    try {
        return app::Run(options, [&options](engine::Engine& engine) {
            SetUpGame(engine, IDLESHOP_CONTENT_DIR, options.Play);
        });
    } catch (const std::exception& e) {
        std::cerr << "idleshop: " << e.what() << "\n";
        return 1;
    }
}
