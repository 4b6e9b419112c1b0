// What start-up loads when the saved game names no scene of the game.
#include "game/startup/GameEnvironment.h"
#include "game/startup/Level0Load.h"
#include "game/startup/SaveManager.h"
#include "game/startup/TZQuillonSDKEvents.h"
#include "game/startup/TessalSaveToJson.h"

#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "tests/game/startup/DefaultRecord.h"
#include "tests/game/startup/LoaderScene.h"
#include "tests/game/startup/TempDataFolder.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using engine::GameObject;
using engine::LogLevel;

namespace {

// The game's scenes are "Boot", "Level 1", "Level 2" and "Kit Sample", which is not a level; a saved game of
// shop level 3 has no scene of its own level.
class SavedLevelTest : public engine::testing::EngineTest {
protected:
    SavedLevelTest() {
        GameEnvironment::Data = GameData();
        auto& scenes = GetEngine().Scenes();
        for (const char* level : {"Level 1", "Level 2", "Kit Sample"})
            scenes.RegisterBuilder(level, [] {});
        scenes.RegisterBuilder("Boot", [this] { BuildBoot(); });
        scenes.SetManifest({"Boot", "Level 1", "Level 2", "Kit Sample"});
    }
    ~SavedLevelTest() override { GameEnvironment::Data = GameData(); }

    /// The first scene: the loader and Level0Load, or with WithServices a kept Services object that holds
    /// a save manager, the loader and the analytics bridge, as the shipped template does.
    void BuildBoot() {
        if (WithServices) {
            auto& services = GameObject::Create("Services");
            GameObject::DontDestroyOnLoad(services);
            GameObject::Create("SaveManager", &services.GetTransform()).AddComponent<SaveManager>();
            MakeLevelLoader(&Plays).GetTransform().SetParent(&services.GetTransform(), false);
            GameObject::Create("Bridge", &services.GetTransform()).AddComponent<TZQuillonSDKEvents>();
        } else {
            MakeLevelLoader(&Plays);
        }
        GameObject::Create("Start").AddComponent<Level0Load>();
    }
    std::string Active() { return GetEngine().Scenes().ActiveScene().Name(); }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> lines;
        for (const auto& entry : Logs().Entries())
            if (entry.Level == LogLevel::Warning)
                lines.push_back(entry.Message);
        return lines;
    }

    bool WithServices = false;
    int Plays = 0;
};

TEST_F(SavedLevelTest, AnEmptyOrUnknownSceneStartsTheHighestLevelUpToTheShopLevel) {
    struct Case {
        int ShopLevel;
        std::string Saved;
        std::string Started;
        bool Warned;
    };
    const Case cases[] = {
        {3, "", "Level 2", true},
        {3, "Level 7", "Level 2", true},
        {3, "level 2", "Level 2", true}, // scene names match exactly
        {2, "Nowhere", "Level 2", true},
        {INT_MAX, "", "Level 2", true},
        {1, "", "Level 1", true},
        {0, "Level 3", "Level 1", true},
        {-4, "", "Level 1", true},
        // The first scene only asks for the saved one: loading it again would never end.
        {3, "Boot", "Level 2", true},
        // A scene that is not a level would start at every launch with no way back.
        {3, "Kit Sample", "Level 2", true},
        {1, "Kit Sample", "Level 1", true},
        // A scene of the game is loaded as stored, whatever the shop level.
        {3, "Level 1", "Level 1", false},
        {1, "Level 2", "Level 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("shop level " + std::to_string(c.ShopLevel) + ", saved '" + c.Saved + "'");
        GameData saved;
        saved.TotalMoney = 900;
        saved.CurrentMoney = 120;
        saved.SpawnCarsAmount = 3;
        saved.ParkingLevel = 4;
        saved.CarsLevel = 5;
        saved.ShopLevel = c.ShopLevel;
        saved.CurrentScene = c.Saved;
        saved.OnBoardingDone = true;
        GameEnvironment::Data = saved;
        engine::LogCapture log;
        GetEngine().Scenes().LoadSceneNow("Boot");
        StepFrames(1);
        EXPECT_EQ(Active(), c.Started);
        ASSERT_EQ(log.Count(LogLevel::Warning), c.Warned ? 1 : 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // The record now names the scene played; money and levels are kept.
        const GameData& now = GameEnvironment::Data;
        EXPECT_EQ(now.CurrentScene, c.Started);
        EXPECT_EQ(now.TotalMoney, 900);
        EXPECT_EQ(now.CurrentMoney, 120);
        EXPECT_EQ(now.SpawnCarsAmount, 3);
        EXPECT_EQ(now.ParkingLevel, 4);
        EXPECT_EQ(now.CarsLevel, 5);
        EXPECT_EQ(now.ShopLevel, c.ShopLevel);
        EXPECT_TRUE(now.OnBoardingDone);
    }
}

TEST_F(SavedLevelTest, TheWarningNamesBothScenesAndCutsALongName) {
    GameEnvironment::Data.ShopLevel = 3;
    GameEnvironment::Data.CurrentScene = "Level 7";
    GetEngine().Scenes().LoadSceneNow("Boot");
    StepFrames(1);
    GameEnvironment::Data.CurrentScene = "";
    GetEngine().Scenes().LoadSceneNow("Boot");
    StepFrames(1);
    GameEnvironment::Data.CurrentScene = std::string(1 << 20, 'A');
    GetEngine().Scenes().LoadSceneNow("Boot");
    StepFrames(1);
    EXPECT_EQ(
        Warnings(),
        (std::vector<std::string>{
            "The saved scene 'Level 7' is not a level of the game; starting 'Level 2' for shop level 3",
            "The saved game names no scene; starting 'Level 2' for shop level 3",
            "The saved scene '" + std::string(64, 'A') +
                "...' (1048576 bytes) is not a level of the game; starting 'Level 2' for shop level 3"}));
}

TEST_F(SavedLevelTest, ANullSceneInTheSaveFileStartsTheLevelWithOneWarningFromBothRequests) {
    TempDataFolder data;
    std::string text = DefaultRecordText;
    text.replace(text.find("\"TotalMoney\": 0"), 15, "\"TotalMoney\": 900");
    text.replace(text.find("\"ShopLevel\": 1"), 14, "\"ShopLevel\": 3");
    text.replace(text.find("\"Level 1\""), 9, "null");
    engine::Files::CreateDirectory(data.SaveFolder());
    engine::Files::WriteAllText(data.Slot(1), text);

    WithServices = true;
    GetEngine().Scenes().LoadSceneNow("Boot");
    StepFrames(3); // Level0Load asks at once, the SDK's ready signal a frame later
    EXPECT_EQ(Plays, 2);
    EXPECT_EQ(Active(), "Level 2");
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "The saved game names no scene; starting 'Level 2' for shop level 3"}));
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
    EXPECT_EQ(GameEnvironment::Data.TotalMoney, 900);
    EXPECT_EQ(GameEnvironment::Data.ShopLevel, 3);

    // The file was read, not set aside, and the quit save names the scene played.
    GetEngine().Quit();
    EXPECT_FALSE(engine::Files::FileExists(data.Slot(1) + ".bad"));
    const auto back = Tessal::TessalSaveToJson::LoadData<GameData>(1, false);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->CurrentScene, "Level 2");
    EXPECT_EQ(back->ShopLevel, 3);
    EXPECT_EQ(back->TotalMoney, 900);
}

} // namespace
