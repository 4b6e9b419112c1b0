/*
 * Turns the command line into a filled Options and an exit code. Validators test the text of
 * values while CLI11 parses, and most options are bound straight to fields of the caller's
 * Options, so its contents count only when ParseOptions returns -1. Key presses take a detour:
 * they are gathered as text and converted after the parse has succeeded.
 */
#include "app/Options.h"

#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <iostream>
#include <optional>
#include <string_view>

namespace app {

namespace {

// Accepts whole numbers of 0 or more.
const CLI::Validator FrameCount(
    [](std::string& value) -> std::string {
        long long n = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
        // from_chars stops at the first character it can't use, so the end must be reached too:
        // "12x" stops at the x, "+5" and an empty value fail at once, and a number too large for
        // long long sets the error.
        if (error != std::errc() || end != value.data() + value.size() || n < 0)
            return "needs a whole number of 0 or more, not " + Quoted(value);
        // CLI11 takes an empty string from a validator as acceptance and other text as the error
        // message.
        return {};
    },
    "");

// An empty value would quietly read as the option left out (for --data-dir: the default folder).
CLI::Validator NonEmpty(std::string what) {
    return CLI::Validator(
        [what = std::move(what)](std::string& value) -> std::string {
            return value.empty() ? "needs " + what + ", not an empty value" : "";
        },
        "");
}

// KEY@N: one letter (either case) or digit, then a frame number from 0 to KeyPress::MaxFrame.
std::optional<KeyPress> ParseKeyPress(std::string_view text) {
    // The length test comes first because it guards the two index reads: "a@" is refused here. The
    // cast matters since isalnum is undefined for a negative char.
    if (text.size() < 3 || text[1] != '@' || std::isalnum(static_cast<unsigned char>(text[0])) == 0)
        return std::nullopt;
    // "B@12" and "b@12" both give Key 'b' and Frame 12.
    KeyPress press{char(std::tolower(static_cast<unsigned char>(text[0]))), 0};
    const std::string_view frame = text.substr(2);
    const auto [end, error] = std::from_chars(frame.data(), frame.data() + frame.size(), press.Frame);
    // A negative frame parses without error and is refused by the range test; "b@12x" is refused
    // because its tail is left over.
    if (error != std::errc() || end != frame.data() + frame.size() || press.Frame < 0 ||
        press.Frame > KeyPress::MaxFrame)
        return std::nullopt;
    return press;
}

// Uses the same parser as the later conversion, so a text accepted here is sure to convert.
const CLI::Validator KeyPressText(
    [](std::string& value) -> std::string {
        return ParseKeyPress(value) ? ""
                                    : "needs KEY@N, a letter or digit and a frame number from 0 to " +
                                          std::to_string(KeyPress::MaxFrame) + ", not " + Quoted(value);
    },
    "");

} // namespace

int ParseOptions(int argc, char** argv, Options& options) {
    CLI::App cli{"Idle Shop: a small 3D idle shop game."};
    cli.add_flag("--headless", options.Headless, "Run without a window, stepping frames at a fixed rate");
    cli.add_option("--frames", options.Frames, "Quit after this many frames")
        ->check(FrameCount)
        ->type_name("N");
    cli.add_option("--seed", options.Seed, "Seed of the random generator")
        ->check(NonEmpty("a whole number"))
        ->type_name("N");
    cli.add_option("--data-dir", options.DataDir,
                   "Folder for saved progress (default: the per-user data folder)")
        ->check(NonEmpty("a folder"))
        ->type_name("DIR");
    cli.add_option("--screenshot", options.Screenshot, "Write the last frame to this PNG file")
        ->check(NonEmpty("a file name"))
        ->type_name("FILE");
    // Kept so that --play can name it as excluded: giving both is a parse error.
    CLI::Option* scene =
        cli.add_option("--scene", options.Scene, "Open this scene in preview: not playing, gizmos drawn")
            ->check(NonEmpty("a scene name"))
            ->type_name("NAME");
    cli.add_option("--play", options.Play,
                   "Play this scene instead of the saved level (progress is restored and saved as usual; "
                   "the saved level stays saved)")
        ->check(NonEmpty("a scene name"))
        ->type_name("NAME")
        ->excludes(scene);
    std::vector<std::string> presses;
    cli.add_option(
           "--press", presses,
           "Press this key (a letter or digit) at frame N, counting from 0, and release it at the next; "
           "may be given more than once")
        ->type_name("KEY@N")
        ->check(KeyPressText);
    try {
        // The bound variables are written during this call, so they must outlive it.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it has to be caught first, or --help would end
        // as an error with code 2.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "idleshop: " << e.what() << "\n\n" << cli.help();
        return 2;
    }
    // The dereference relies on KeyPressText having accepted each text during the parse.
    for (const std::string& press : presses)
        options.Presses.push_back(*ParseKeyPress(press));
    return -1;
}

std::string Quoted(std::string_view text) {
    return engine::Log::Quoted(text, '"');
}

} // namespace app
