#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>

namespace app {

namespace {

// Accepts whole numbers of 0 or more.
const CLI::Validator FrameCount(
    [](std::string& value) -> std::string {
        long long n = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (error != std::errc() || end != value.data() + value.size() || n < 0)
            return "needs a whole number of 0 or more, not \"" + value + "\"";
        return {};
    },
    "");

// An empty folder name would quietly mean the default folder.
const CLI::Validator NonEmptyPath(
    [](std::string& value) -> std::string {
        return value.empty() ? "needs a folder, not an empty name" : "";
    },
    "");

} // namespace

int ParseOptions(int argc, char** argv, Options& options) {
    CLI::App cli{"Idle Shop: a small 3D idle shop game."};
    cli.add_flag("--headless", options.Headless, "Run without a window, stepping frames at a fixed rate");
    cli.add_option("--frames", options.Frames, "Quit after this many frames")
        ->check(FrameCount)
        ->type_name("N");
    cli.add_option("--seed", options.Seed, "Seed of the random generator")->type_name("N");
    cli.add_option("--data-dir", options.DataDir,
                   "Folder for saved progress (default: the per-user data folder)")
        ->check(NonEmptyPath)
        ->type_name("DIR");
    cli.add_option("--screenshot", options.Screenshot, "Write the last frame to this PNG file")
        ->type_name("FILE");
    CLI::Option* scene =
        cli.add_option("--scene", options.Scene, "Open this scene in preview: not playing, gizmos drawn")
            ->type_name("NAME");
    cli.add_option("--play", options.Play,
                   "Play this scene instead of the saved level (progress is restored and saved as usual; "
                   "the saved level stays saved)")
        ->type_name("NAME")
        ->excludes(scene);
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
