// Command-line options of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// A key that the command line presses: down at the start of frame `Frame` (the first frame is 0), up at the
/// start of the next one, as if a player tapped it.
struct KeyPress {
    /// The last frame a press may name (over a year of frames at 60 a second).
    static constexpr long long MaxFrame = 2147483647;
    char Key = 0; // a lower-case letter or a digit
    long long Frame = 0;
};

struct Options {
    bool Headless = false;
    long long Frames = -1; // -1: until quit
    std::optional<std::uint32_t> Seed;
    std::string DataDir;
    std::string Screenshot; // PNG of the last frame; empty: none
    std::string Scene;      // preview this scene (not playing, gizmos drawn); empty: play
    std::string Play;       // play this scene, not the saved level (which stays saved); empty: the saved one
    std::vector<KeyPress> Presses; // in the order given
};

/// Parses the command line. Returns -1 to go on, or the exit code to stop with (after --help or an error).
/// A bad option prints one line naming the fault, then the usage, to standard error.
int ParseOptions(int argc, char** argv, Options& options);

/// A value for an error line, cut as the log cuts names (engine::Log::Quoted) but in double quotes:
/// "Level 1AAAA..." (100000 bytes).
std::string Quoted(std::string_view text);

} // namespace app
