// The game executable: command line, then the headless runner.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    CLI::App cli{"Idle Shop: a small 3D idle shop game."};
    bool headless = false;
    int frames = -1;
    std::string dataDir;
    cli.add_flag("--headless", headless, "Run without a window, stepping frames at a fixed rate");
    cli.add_option("--frames", frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir, "Folder for saved progress");
    CLI11_PARSE(cli, argc, argv);
    return 0;
}
