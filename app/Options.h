// Command-line options of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool Headless = false;
    long long Frames = -1; // -1: until quit
    std::optional<std::uint32_t> Seed;
    std::string DataDir;
    std::string Screenshot; // PNG of the last frame; empty: none
    std::string Scene;      // preview this scene (not playing, gizmos drawn); empty: play
    std::string Play;       // play this scene, not the saved level (which stays saved); empty: the saved one
};

/// Parses the command line. Returns -1 to go on, or the exit code to stop with (after --help or an error).
/// A bad option prints one line naming the fault, then the usage, to standard error.
int ParseOptions(int argc, char** argv, Options& options);

} // namespace app
