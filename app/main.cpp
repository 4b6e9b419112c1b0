// The game executable: command line, then the window or the headless runner.
#include "app/App.h"
#include "app/HeapSettings.h"
#include "app/Options.h"
#include "engine/io/FolderLock.h"
#include "game/GameSetUp.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <memory>

namespace {

// Holds the data folder in `lock` for the whole run, so that a second game cannot save over this one's
// progress; a preview saves nothing and takes nothing. Returns -1 to go on, or the exit code to stop with
// once the reason is said.
int HoldDataFolder(const app::Options& options, std::unique_ptr<engine::FolderLock>& lock) {
    if (!options.Scene.empty())
        return -1;
    std::string folder;
    try {
        folder = engine::Files::PersistentDataPath();
        lock = std::make_unique<engine::FolderLock>(folder);
        if (!lock->Locked())
            std::cerr << "idleshop: warning: the data folder '" << folder
                      << "' cannot be locked here; do not start a second game on it\n";
        return -1;
    } catch (const engine::FolderInUseException& e) {
        std::cerr << "idleshop: " << e.what() << "; close it first, or give this one another --data-dir\n";
    } catch (const engine::FileError& e) {
        std::cerr << "idleshop: the data folder '" << folder << "' cannot be used: " << e.Reason() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "idleshop: no data folder: " << e.what() << "\n";
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // From the first line written on: a log pipe whose reader has gone only loses lines, even those said
    // before the game runs (an option error, the data folder's warning).
    std::signal(SIGPIPE, SIG_IGN);
    app::KeepFreedHeapMemory();
    app::Options options;
    if (int exitCode = app::ParseOptions(argc, argv, options); exitCode >= 0)
        return exitCode;

    if (!options.DataDir.empty())
        engine::Files::SetPersistentDataPath(options.DataDir);
    std::unique_ptr<engine::FolderLock> dataFolder;
    if (int exitCode = HoldDataFolder(options, dataFolder); exitCode >= 0)
        return exitCode;

    try {
        return app::Run(options, [&options](engine::Engine& engine) {
            SetUpGame(engine, IDLESHOP_CONTENT_DIR, options.Play);
        });
    } catch (const std::exception& e) {
        std::cerr << "idleshop: " << e.what() << "\n";
        return 1;
    }
}
