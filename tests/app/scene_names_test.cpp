// --play and --scene with a name the game does not have: the error lists the names it has, and a long name
// is cut in it.
#include "app/App.h"
#include "app/Options.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Setup callback for app::Run. The builders do nothing, since just the names matter, and the error
// messages list them in the manifest's order.
void ThreeScenes(engine::Engine& engine) {
    for (const char* name : {"Boot", "Level 1", "Kit Sample"})
        engine.Scenes().RegisterBuilder(name, [] {});
    engine.Scenes().SetManifest({"Boot", "Level 1", "Kit Sample"});
}

// Returns the message of the runtime_error that ends the run. A run that goes through yields a
// text matching no expectation, so the test fails with a readable difference.
std::string RunError(const app::Options& options) {
    try {
        app::Run(options, ThreeScenes);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

// One frame keeps the run short should a wrong name be accepted.
app::Options Headless() {
    app::Options options;
    options.Headless = true;
    options.Frames = 1;
    return options;
}

// "Boot" is in the manifest but not among the scenes to play; the preview error in the next test
// does list it.
TEST(SceneNamesTest, AnUnknownSceneToPlayListsTheScenesThatCanBePlayed) {
    app::Options options = Headless();
    options.Play = "Level 9";
    EXPECT_EQ(RunError(options),
              "--play: no scene named \"Level 9\"; the scenes to play are \"Level 1\", \"Kit Sample\"");
}

TEST(SceneNamesTest, AnUnknownSceneToPreviewListsEveryScene) {
    app::Options options = Headless();
    options.Scene = "Nope";
    EXPECT_EQ(RunError(options),
              "--scene: no scene named \"Nope\"; the scenes are \"Boot\", \"Level 1\", \"Kit Sample\"");
}

TEST(SceneNamesTest, ALongUnknownNameIsCut) {
    app::Options options = Headless();
    options.Play = std::string(100000, 'x');
    const std::string error = RunError(options);
    EXPECT_LT(error.size(), 300u) << error.substr(0, 300);
    EXPECT_NE(error.find("(100000 bytes)"), std::string::npos) << error.substr(0, 300);
    // The cut applies to the unknown name alone, so the list of scenes must still follow it.
    EXPECT_NE(error.find("\"Kit Sample\""), std::string::npos) << error.substr(0, 300);
}

} // namespace
