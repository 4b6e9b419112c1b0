#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace app {

int ParseOptions(int argc, char** argv, Options& options) {
    CLI::App cli{"Idle Shop: a small 3D idle shop game."};
    cli.add_flag("--headless", options.Headless, "Run without a window, stepping frames at a fixed rate");
    cli.add_option("--frames", options.Frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.Seed, "Seed of the random generator");
    cli.add_option("--data-dir", options.DataDir,
                   "Folder for saved progress (default: the per-user data folder)");
    cli.add_option("--screenshot", options.Screenshot, "Write the last frame to this PNG file");
    cli.add_option("--scene", options.Scene, "Open this scene in preview: not playing, gizmos drawn");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "idleshop: " << e.what() << "\n\n" << cli.help();
        return 2;
    }
    return -1;
}

} // namespace app
