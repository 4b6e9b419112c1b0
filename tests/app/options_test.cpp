/*
 * Runs app::ParseOptions on made-up command lines and checks what a caller sees: the return code,
 * the filled Options and the text on standard error. The Parse helper builds the argument array,
 * captures standard error around the call and hands back the three together. A result of -1 means
 * the options were taken; 2 means an option error, whose text opens with the program name and the
 * option at fault. The last test calls app::Quoted directly, the helper that shortens long names.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parses `args` after the program name; returns the result and what went to standard error.
struct Parsed {
    int Result;
    std::string Error;
    app::Options Options;
};

// Takes the arguments by value because argv points into these strings, which must stay alive and
// in place until ParseOptions returns.
Parsed Parse(std::vector<std::string> args) {
    // Done before any pointer is taken: inserting at the front moves the strings, and pointers
    // collected earlier would dangle.
    args.insert(args.begin(), "idleshop");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    Parsed parsed{};
    ::testing::internal::CaptureStderr();
    parsed.Result = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), parsed.Options);
    parsed.Error = ::testing::internal::GetCapturedStderr();
    return parsed;
}

TEST(OptionsTest, AnEmptyDataFolderIsAnOptionError) {
    // In the third command line the empty value is followed by another option, so --frames must
    // not be swallowed as the folder.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--data-dir", ""}, std::vector<std::string>{"--data-dir="},
          std::vector<std::string>{"--headless", "--data-dir", "", "--frames", "3"}}) {
        const Parsed parsed = Parse(args);
        EXPECT_EQ(parsed.Result, 2);
        EXPECT_TRUE(parsed.Error.starts_with("idleshop: --data-dir")) << parsed.Error;
        EXPECT_NE(parsed.Error.find("Usage: "), std::string::npos) << parsed.Error;
    }
}

TEST(OptionsTest, ADataFolderIsTakenAsGiven) {
    // A single space is accepted as a folder name; only an empty value is refused.
    for (const char* folder : {"/tmp/idle", "relative/dir", " "}) {
        const Parsed parsed = Parse({"--data-dir", folder});
        EXPECT_EQ(parsed.Result, -1) << parsed.Error;
        EXPECT_EQ(parsed.Options.DataDir, folder);
    }
    // An absent option leaves DataDir empty, so an accepted empty value could not be told from no
    // option.
    EXPECT_EQ(Parse({}).Options.DataDir, "");
}

TEST(OptionsTest, PlayTakesASceneNameAndExcludesThePreview) {
    const Parsed play = Parse({"--headless", "--play", "Kit Sample"});
    EXPECT_EQ(play.Result, -1) << play.Error;
    EXPECT_EQ(play.Options.Play, "Kit Sample");
    EXPECT_EQ(play.Options.Scene, "");

    // Each option is valid alone; the error comes from giving both.
    const Parsed both = Parse({"--play", "Kit Sample", "--scene", "Level 1"});
    EXPECT_EQ(both.Result, 2);
    EXPECT_NE(both.Error.find("excludes"), std::string::npos) << both.Error;
}

TEST(OptionsTest, PressTakesAKeyAndAFrameAndMayBeRepeated) {
    // Covers both spellings, with --frames in between, and expects the presses in command-line
    // order. "A@60" becomes key 'a' at frame 60: letters are stored in lower case.
    const Parsed parsed = Parse({"--press", "A@60", "--frames", "90", "--press=7@0", "--press", "a@61"});
    // An ASSERT, because the indexing further down would run past the end of a shorter list.
    ASSERT_EQ(parsed.Result, -1) << parsed.Error;
    ASSERT_EQ(parsed.Options.Presses.size(), 3u);
    EXPECT_EQ(parsed.Options.Presses[0].Key, 'a');
    EXPECT_EQ(parsed.Options.Presses[0].Frame, 60);
    EXPECT_EQ(parsed.Options.Presses[1].Key, '7');
    EXPECT_EQ(parsed.Options.Presses[1].Frame, 0);
    EXPECT_EQ(parsed.Options.Presses[2].Frame, 61);
    EXPECT_EQ(parsed.Options.Frames, 90);
    EXPECT_TRUE(Parse({}).Options.Presses.empty());
}

TEST(OptionsTest, AMalformedPressIsAnOptionErrorQuotingIt) {
    // In turn: no separator, no frame, no key, two keys, a negative, fractional and non-numeric
    // frame, two characters that are not accepted as keys, and a space after the number.
    for (const char* bad : {"A", "A@", "@5", "AB@3", "A@-1", "A@1.5", "A@x", "-@3", " @3", "A@3 "}) {
        SCOPED_TRACE(bad);
        const Parsed parsed = Parse({"--press", bad});
        EXPECT_EQ(parsed.Result, 2);
        EXPECT_TRUE(parsed.Error.starts_with("idleshop: --press")) << parsed.Error;
        EXPECT_NE(parsed.Error.find(std::string("\"") + bad + "\""), std::string::npos) << parsed.Error;
        EXPECT_NE(parsed.Error.find("Usage: "), std::string::npos) << parsed.Error;
    }
}

TEST(OptionsTest, AnEmptyValueIsAnOptionErrorNotAnAbsentOption) {
    for (const char* option : {"--seed", "--scene", "--play", "--screenshot", "--data-dir"}) {
        SCOPED_TRACE(option);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{option, ""}, std::vector<std::string>{std::string(option) + "="}}) {
            const Parsed parsed = Parse(args);
            EXPECT_EQ(parsed.Result, 2);
            EXPECT_TRUE(parsed.Error.starts_with(std::string("idleshop: ") + option)) << parsed.Error;
            // "--seed=" reads as a value left out, "--seed ''" as an empty one.
            const std::string line = parsed.Error.substr(0, parsed.Error.find('\n'));
            EXPECT_TRUE(line.find("empty") != std::string::npos || line.find("missing") != std::string::npos)
                << line;
        }
    }
}

TEST(OptionsTest, APressFrameIsBounded) {
    // The limit is inclusive: MaxFrame parses and MaxFrame + 1 does not. The last value has too
    // many digits for a 64-bit integer, so it must be refused rather than wrapped.
    const std::string last = "A@" + std::to_string(app::KeyPress::MaxFrame);
    const Parsed fits = Parse({"--press", last});
    ASSERT_EQ(fits.Result, -1) << fits.Error;
    EXPECT_EQ(fits.Options.Presses.at(0).Frame, app::KeyPress::MaxFrame);
    for (const std::string& bad :
         {"A@" + std::to_string(app::KeyPress::MaxFrame + 1), std::string("A@9223372036854775807"),
          std::string("A@99999999999999999999")}) {
        SCOPED_TRACE(bad);
        const Parsed parsed = Parse({"--press", bad});
        EXPECT_EQ(parsed.Result, 2);
        EXPECT_TRUE(parsed.Error.starts_with("idleshop: --press")) << parsed.Error;
        EXPECT_NE(parsed.Error.find(std::to_string(app::KeyPress::MaxFrame)), std::string::npos)
            << parsed.Error;
    }
}

TEST(OptionsTest, ALongValueIsCutInItsErrorLine) {
    // Two characters for "A@" and 100000 digits give the 100002 bytes the message must report.
    const std::string huge = "A@" + std::string(100000, '9');
    const Parsed parsed = Parse({"--press", huge});
    EXPECT_EQ(parsed.Result, 2);
    const std::string line = parsed.Error.substr(0, parsed.Error.find('\n'));
    EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
    EXPECT_NE(line.find("(100002 bytes)"), std::string::npos) << line.substr(0, 300);
}

TEST(OptionsTest, QuotedCutsALongNameAtAWholeCharacter) {
    EXPECT_EQ(app::Quoted("Level 1"), "\"Level 1\"");
    // The two-byte UTF-8 character fills bytes 64 and 65, so a cut after byte 64 would split it;
    // it is dropped whole and 63 letters remain. The reported size is that of the full name: 63 +
    // 2 + 100 = 165.
    const std::string name = std::string(63, 'a') + "\xc3\xa9" + std::string(100, 'b');
    EXPECT_EQ(app::Quoted(name), "\"" + std::string(63, 'a') + "...\" (165 bytes)");
}

} // namespace
