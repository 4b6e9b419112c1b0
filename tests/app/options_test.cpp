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

Parsed Parse(std::vector<std::string> args) {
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
    for (const char* folder : {"/tmp/idle", "relative/dir", " "}) {
        const Parsed parsed = Parse({"--data-dir", folder});
        EXPECT_EQ(parsed.Result, -1) << parsed.Error;
        EXPECT_EQ(parsed.Options.DataDir, folder);
    }
    EXPECT_EQ(Parse({}).Options.DataDir, "");
}

TEST(OptionsTest, PlayTakesASceneNameAndExcludesThePreview) {
    const Parsed play = Parse({"--headless", "--play", "Kit Sample"});
    EXPECT_EQ(play.Result, -1) << play.Error;
    EXPECT_EQ(play.Options.Play, "Kit Sample");
    EXPECT_EQ(play.Options.Scene, "");

    const Parsed both = Parse({"--play", "Kit Sample", "--scene", "Level 1"});
    EXPECT_EQ(both.Result, 2);
    EXPECT_NE(both.Error.find("excludes"), std::string::npos) << both.Error;
}

} // namespace
