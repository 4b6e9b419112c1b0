// Playing a named scene (the command line's --play): the start-up restores the save and loads that scene
// in place of the saved level; the quit save keeps the saved level.
#include "game/GameSetUp.h"
#include "game/idle_kit/BasicIncrementalData.h"
#include "game/idle_kit/IdleEvents.h"
#include "game/startup/GameEnvironment.h"
#include "game/startup/MEncrypt.h"
#include "tests/game/startup/ShippedPassPhrase.h"
#include "tests/game/startup/TempDataFolder.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

using engine::LogLevel;

namespace {

class PlaySceneTest : public ::testing::Test {
protected:
    PlaySceneTest() {
        engine::Log::SetConsoleEnabled(false);
        Reset();
    }
    ~PlaySceneTest() override {
        Reset();
        engine::Log::SetConsoleEnabled(true);
    }
    static void Reset() {
        GameEnvironment::Data = GameData();
        GameEnvironment::SceneToPlay.clear();
        IdleEvents::Meta::OnCoinsChanged.Clear();
        IdleEvents::Meta::OnCoinsPicked.Clear();
        BasicIncrementalData::CurrentCoins = 0;
    }
    /// A game on the shipped content, run for a second (both start-up requests have loaded by then).
    static std::unique_ptr<engine::Engine> Launch(const std::string& sceneToPlay) {
        engine::EngineOptions options;
        options.Seed = 1;
        auto game = std::make_unique<engine::Engine>(options);
        SetUpGame(*game, IDLESHOP_CONTENT_DIR, sceneToPlay);
        game->Start();
        for (int frame = 0; frame < 60; ++frame)
            game->Step(1.0f / 60);
        return game;
    }
    /// The saved record, unscrambled.
    nlohmann::json SavedRecord() const {
        return nlohmann::json::parse(
            Tessal::MEncrypt::EncryptDecrypt(engine::Files::ReadAllText(Data.Slot(1)), ShippedPassPhrase()));
    }

    TempDataFolder Data;
    engine::LogCapture Log;
};

TEST_F(PlaySceneTest, TheNamedSceneIsPlayedAndTheSaveKeepsItsLevel) {
    {
        auto game = Launch("");
        EXPECT_EQ(game->Scenes().ActiveScene().Name(), "Level 1");
        GameEnvironment::Data.CurrentMoney = 77;
        game->Quit();
    }
    GameEnvironment::Data = GameData();
    {
        auto game = Launch("Kit Sample");
        EXPECT_EQ(game->Scenes().ActiveScene().Name(), "Kit Sample");
        EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 77); // restored as usual
        EXPECT_EQ(GameEnvironment::Data.CurrentScene, "Level 1");
        GameEnvironment::Data.CurrentMoney = 78;
        game->Quit();
    }
    const nlohmann::json saved = SavedRecord();
    EXPECT_EQ(saved.at("CurrentMoney"), 78); // saved as usual
    EXPECT_EQ(saved.at("CurrentScene"), "Level 1");

    // The next start without a scene to play goes back to the saved level.
    GameEnvironment::Data = GameData();
    auto game = Launch("");
    EXPECT_EQ(game->Scenes().ActiveScene().Name(), "Level 1");
    EXPECT_EQ(GameEnvironment::Data.CurrentMoney, 78);
    game->Quit();
    EXPECT_EQ(Log.Count(LogLevel::Error), 0);
}

} // namespace
