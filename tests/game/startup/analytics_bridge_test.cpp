/*
 * Checks the analytics bridge from both sides: the SDK's ready signal must lead to a load of the
 * scene named in the live record, and raised level events must come out as log notices. Boot
 * builds the bridge and a loader under a kept object, so both outlive the scene changes the tests
 * make. Results are read from the log, the active scene and the play counter. The live record is
 * static and is reset before and after each test.
 */
#include "game/startup/GameEnvironment.h"
#include "game/startup/LevelEnvironment.h"
#include "game/startup/TZQuillonSDKEvents.h"

#include "engine/analytics/AnalyticsSdk.h"
#include "engine/core/GameObject.h"
#include "tests/game/startup/LoaderScene.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::LogLevel;

namespace {

class AnalyticsBridgeTest : public engine::testing::EngineTest {
protected:
    AnalyticsBridgeTest() {
        GameEnvironment::Data = GameData();
        // The order fixes the scene indices that the notices report.
        for (const char* name : {"Level 1", "Level 2"})
            World.LoadScene(name, [] {});
    }
    ~AnalyticsBridgeTest() override { GameEnvironment::Data = GameData(); }

    /// A kept object with a loader and the bridge, as on the Services instance.
    TZQuillonSDKEvents& Boot() {
        TZQuillonSDKEvents* bridge = nullptr;
        // The builder has run by the time LoadScene returns, so the pointer is set before it is
        // dereferenced below.
        World.LoadScene("Boot", [&] {
            auto& services = GameObject::Create("Services");
            GameObject::DontDestroyOnLoad(services);
            MakeLevelLoader(&Plays).GetTransform().SetParent(&services.GetTransform(), false);
            bridge =
                &GameObject::Create("Bridge", &services.GetTransform()).AddComponent<TZQuillonSDKEvents>();
        });
        return *bridge;
    }
    int Notices() const {
        int count = 0;
        for (const auto& entry : Logs().Entries())
            count += entry.Message.starts_with("Analytics: level ") ? 1 : 0;
        return count;
    }
    std::string Active() { return GetEngine().Scenes().ActiveScene().Name(); }

    int Plays = 0;
};

TEST_F(AnalyticsBridgeTest, StartsTheSdkAndItsReadySignalLoadsTheSavedLevel) {
    GameEnvironment::Data.CurrentScene = "Level 2";
    Boot();
    EXPECT_TRUE(engine::AnalyticsSdk::Api().IsInitialized());
    EXPECT_EQ(Plays, 0);
    // No play is counted before this step, which shows that creating the bridge does not load the
    // level by itself.
    StepFrames(1); // ready in the frame after initialisation
    EXPECT_EQ(Plays, 1);
    EXPECT_EQ(Active(), "Level 2");
}

TEST_F(AnalyticsBridgeTest, ReadySignalWhileTheLevelIsShownAsksForItAgain) {
    Boot();
    // The loader and bridge sit under the kept object, so the pending ready signal still reaches
    // them after this change of scene.
    GetEngine().Scenes().LoadSceneNow("Level 1");
    StepFrames(1);
    EXPECT_EQ(Plays, 1);
    EXPECT_EQ(Active(), "Level 1");
}

TEST_F(AnalyticsBridgeTest, ReadyWithoutALoaderLogsTheMissingService) {
    World.LoadScene("Menu", [] { GameObject::Create("Bridge").AddComponent<TZQuillonSDKEvents>(); });
    StepFrames(1);
    EXPECT_TRUE(Logs().Contains("Service LevelLoader not found", LogLevel::Error));
}

TEST_F(AnalyticsBridgeTest, LevelEventsSendNoticesWithTheActiveSceneIndexWhileEnabled) {
    TZQuillonSDKEvents& bridge = Boot();
    GetEngine().Scenes().LoadSceneNow("Level 2"); // index 2: "Empty", "Level 1", "Level 2"
    LevelEnvironment::OnLevelStarted.Raise();
    EXPECT_EQ(Notices(), 1);
    EXPECT_TRUE(Logs().Contains("Analytics: level started 2", LogLevel::Info));
    LevelEnvironment::OnLevelWinCompleted.Raise();
    LevelEnvironment::OnLevelFailStarted.Raise();
    EXPECT_TRUE(Logs().Contains("Analytics: level completed 2", LogLevel::Info));
    EXPECT_TRUE(Logs().Contains("Analytics: level failed 2", LogLevel::Info));
    // These two events are raised but send no notice, so the count stays at 1 + 2 = 3.
    LevelEnvironment::OnLevelLoaded.Raise();
    LevelEnvironment::OnLevelWinStarted.Raise();
    EXPECT_EQ(Notices(), 3);

    bridge.SetEnabled(false);
    LevelEnvironment::OnLevelStarted.Raise();
    LevelEnvironment::OnLevelWinCompleted.Raise();
    LevelEnvironment::OnLevelFailStarted.Raise();
    EXPECT_EQ(Notices(), 3);
    // The events are static, so a disabled bridge must really unsubscribe; a subscription left
    // behind would outlast the test's scene.
    EXPECT_FALSE(LevelEnvironment::OnLevelStarted.HasSubscribers());
}

} // namespace
