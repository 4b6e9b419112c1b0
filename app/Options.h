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
};

/// Parses the command line. Returns -1 to go on, or the exit code to stop with (after --help or an error).
int ParseOptions(int argc, char** argv, Options& options);

} // namespace app
