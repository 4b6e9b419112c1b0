// The real start-up on the shipped content: the Services template, the first scene and the save.
#include "game/GameSetUp.h"
#include "game/startup/GameEnvironment.h"
#include "game/startup/MEncrypt.h"
#include "tests/game/startup/DefaultRecord.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/Text.h"
#include "game/crowd/Crowd.h"
#include "game/idle_kit/BNUI_BaseIncrementalButton.h"
#include "tests/game/startup/LoaderScene.h"
#include "tests/game/startup/ShippedPassPhrase.h"
#include "tests/game/startup/TempDataFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <vector>

using engine::LogLevel;

namespace {

// Each test runs one or two whole games, one after the other, against a temporary data folder. The
// game record is global and outlives an engine, so it is reset before and after each test.
class FirstLaunchTest : public ::testing::Test {
protected:
    FirstLaunchTest() {
        engine::Log::SetConsoleEnabled(false);
        GameEnvironment::Data = GameData();
    }
    ~FirstLaunchTest() override {
        engine::Log::SetConsoleEnabled(true);
        GameEnvironment::Data = GameData();
    }

    /// Starts a game on the shipped content; `spy` sees each play of the level loader's feedback.
    std::unique_ptr<engine::Engine> Launch(int* plays) {
        engine::EngineOptions options;
        // A fixed seed makes the random choices the same on each run.
        options.Seed = 1;
        auto game = std::make_unique<engine::Engine>(options);
        SetUpGame(*game, IDLESHOP_CONTENT_DIR);
        // Added after SetUpGame so that it follows the hook which creates the services. The
        // counter goes to the front of the list, ahead of the scene load, and keeps the raw
        // pointer, so `plays` has to outlive the game.
        game->AddStartupHook([plays] {
            // Runs after the services' hook: count the loader's plays from the first frame on.
            for (const auto& root : engine::Engine::Current().Scenes().PersistentScene().Roots())
                if (root->Name() == "Services")
                    if (auto* player = root->GetComponentInChildren<engine::FeedbackPlayer>())
                        player->Effects.insert(player->Effects.begin(),
                                               std::make_unique<CountingEffect>(plays));
        });
        game->Start();
        return game;
    }
    static void Run(engine::Engine& game, float seconds) {
        // Advances game time in steps of a sixtieth, without waiting: one second is about 60
        // steps.
        for (float t = 0; t < seconds; t += 1.0f / 60)
            game.Step(1.0f / 60);
    }

    // The save folder, not the game record of the same name. It lasts for the whole test, so a
    // second launch finds what the first one saved.
    TempDataFolder Data;
    engine::LogCapture Log;
};

TEST_F(FirstLaunchTest, EmptyDataFolderBootsToLevelOneAndQuitWritesTheDefaultRecord) {
    int plays = 0;
    auto game = Launch(&plays);
    std::vector<std::string> initialized;
    for (const auto& entry : Log.Entries())
        if (entry.Message.ends_with(" initialized"))
            initialized.push_back(entry.Message);
    // Compares the whole list, so a service that is missing, added or started in another order
    // fails here.
    EXPECT_EQ(initialized,
              (std::vector<std::string>{"LevelLoader initialized", "SaveManager initialized",
                                        "TZQuillonSDKEvents initialized", "EffectsManager initialized"}));
    // Start alone does not change the scene; the level is entered during the steps that follow.
    EXPECT_EQ(game->Scenes().ActiveScene().Name(), "Boot");

    Run(*game, 1);
    EXPECT_EQ(plays, 2) << "Level0Load and the SDK's ready signal each ask for the level";
    EXPECT_EQ(game->Scenes().ActiveScene().Name(), "Level 1");
    // One second in, the first timed save is still to come, so the file found after Quit was
    // written by Quit.
    EXPECT_FALSE(engine::Files::FileExists(Data.Slot(1)));
    // Something to draw: a main camera, the ground, the shop and customers, and the money label.
    ASSERT_NE(engine::Camera::Main(), nullptr);
    int renderers = 0;
    const engine::Text* label = nullptr;
    // Looks through the active scene's roots and leaves out the persistent services, so what is
    // counted belongs to the level.
    for (const auto& root : game->Scenes().ActiveScene().Roots()) {
        renderers += static_cast<int>(root->GetComponentsInChildren<engine::MeshRenderer>().size());
        if (label == nullptr)
            label = root->GetComponentInChildren<engine::Text>();
    }
    EXPECT_GE(renderers, 6);
    EXPECT_NE(label, nullptr);

    game->Quit();
    ASSERT_TRUE(engine::Files::FileExists(Data.Slot(1)));
    const std::string scrambled = engine::Files::ReadAllText(Data.Slot(1));
    // Unscrambling with the content's own pass phrase must give back the default record exactly,
    // character for character.
    EXPECT_EQ(Tessal::MEncrypt::EncryptDecrypt(scrambled, ShippedPassPhrase()), DefaultRecordText);
    EXPECT_EQ(Log.Count(LogLevel::Error), 0);
    // The pass phrase must not appear in any log message.
    for (const auto& entry : Log.Entries())
        EXPECT_EQ(entry.Message.find(ShippedPassPhrase()), std::string::npos) << entry.Message;
}

TEST_F(FirstLaunchTest, ProgressSurvivesARestartAndTimedSavesComeEveryTenSeconds) {
    int plays = 0;
    {
        // The inner scope destroys the first engine before the second is launched.
        auto game = Launch(&plays);
        Run(*game, 1);
        GameEnvironment::Data.CurrentMoney = 250;
        // Together with the first second this makes 10.5 seconds, just past the first timed save.
        Run(*game, 9.5f);
        EXPECT_TRUE(engine::Files::FileExists(Data.Slot(1))); // the auto-save at 10 s
        // Changed after the timed save, which stored 250, so the 300 read back later can come only
        // from the save at Quit.
        GameEnvironment::Data.CurrentMoney = 300;
        game->Quit();
    }
    // Without this reset the global record would still hold 300 and the check would pass with no
    // save read at all.
    GameEnvironment::Data = GameData();
    auto game = Launch(&plays);
    // Read before any step: the save is restored during Start.
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 300);
}

TEST_F(FirstLaunchTest, TheFirstDrawnFrameOfARestoredLevelShowsItAsItsStartLeftIt) {
    int plays = 0;
    {
        auto game = Launch(&plays);
        // This first game is never stepped; it serves to write a save with the chosen progress.
        GameData& data = GameEnvironment::Data;
        data.CurrentMoney = 77;
        data.TotalMoney = 100; // the panel stays shut
        data.ShopLevel = 2;
        data.CurrentScene = "Level 2";
        data.OnBoardingDone = true; // no tutorial group
        game->Quit();
    }
    GameEnvironment::Data = GameData();
    auto game = Launch(&plays);
    // Step as the window does, and collect what it would draw after the step that entered the level.
    engine::RenderFrame frame;
    // Stops right after the step that enters the level, with at most 120 steps, about two seconds,
    // to get there. One more step could hide a wrong first frame.
    for (int i = 0; i < 120 && game->Scenes().ActiveScene().Name() != "Level 2"; ++i)
        game->Step(1.0f / 60);
    ASSERT_EQ(game->Scenes().ActiveScene().Name(), "Level 2");
    frame.Collect(*game);

    std::vector<std::string> texts;
    int buttonDraws = 0;
    for (const engine::UiDraw& draw : frame.Ui) {
        for (const engine::TextRun& run : draw.Runs)
            texts.push_back(run.Text);
        // A draw may have no source. Otherwise the parent search finds the button that a nested
        // label or picture belongs to.
        if (draw.Source != nullptr &&
            draw.Source->GetComponentInParent<BNUI_BaseIncrementalButton>() != nullptr)
            ++buttonDraws;
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "77"), texts.end()) << "the money label shows the money";
    EXPECT_EQ(buttonDraws, 0) << "the upgrade panel is shut below 150 of lifetime income";
    int customerDraws = 0;
    for (const engine::MeshDraw& draw : frame.Meshes)
        customerDraws += draw.Source != nullptr && draw.Source->GetComponentInParent<Crowd>() != nullptr;
    EXPECT_EQ(customerDraws, 0) << "the tutorial group is gone in a game that has done it";
    EXPECT_EQ(Log.Count(LogLevel::Error), 0);
}

TEST_F(FirstLaunchTest, ALevelThatFailsToLoadEndsTheGameAndKeepsTheSave) {
    // The shipped content with a mistake in "Level 2", where a saved game goes on.
    const std::string root = Data.Path() + "/content";
    // Works on a copy, so the mistake written into "Level 2" does not touch the shipped content.
    std::filesystem::copy(IDLESHOP_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
    engine::Files::WriteAllText(root + "/scenes/Level 2.json",
                                R"({"Objects": [{"Name": "Shop", "Colour": 1}]})");
    {
        engine::Engine game;
        SetUpGame(game, root);
        game.Start();
        // This run enters "Level 1", so the broken file does no harm yet; the save then sends the
        // next game to "Level 2".
        Run(game, 1);
        GameEnvironment::Data.CurrentMoney = 640;
        GameEnvironment::Data.ShopLevel = 2;
        GameEnvironment::Data.CurrentScene = "Level 2";
        game.Quit();
    }
    // The file's raw text, compared again at the end to show that it was not rewritten.
    const std::string saved = engine::Files::ReadAllText(Data.Slot(1));
    GameEnvironment::Data = GameData();
    engine::Engine game;
    SetUpGame(game, root);
    game.Start();
    Run(game, 1);
    EXPECT_TRUE(game.QuitRequested());
    EXPECT_EQ(game.ExitCode(), 1);
    // The message names the file, the object and the field, which is what someone editing the
    // content needs to find the mistake.
    EXPECT_TRUE(Log.Contains("Scene 'Level 2' failed to load: " + root +
                                 "/scenes/Level 2.json: object 'Shop', "
                                 "field 'Colour': unknown member; the game stops",
                             LogLevel::Error));
    GameEnvironment::Data.CurrentMoney = 0; // whatever the empty scene did, it is not saved
    // Quit normally writes the save. After a failed load it must leave the file alone and keep the
    // exit code at 1.
    game.Quit();
    EXPECT_EQ(engine::Files::ReadAllText(Data.Slot(1)), saved);
    EXPECT_EQ(game.ExitCode(), 1);
}

} // namespace
