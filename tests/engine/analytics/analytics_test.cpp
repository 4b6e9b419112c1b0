/*
 * Checks that the analytics SDK logs its calls at once but holds callbacks back until a later
 * frame. The tests register listeners or send level notices through AnalyticsSdk::Api(), then step
 * frames and compare counters and the log before and after.
 */
#include "engine/analytics/AnalyticsSdk.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using engine::testing::EngineTest;

namespace {

class AnalyticsTest : public EngineTest {
protected:
    AnalyticsTest() {
        World.LoadScene("S", [] {});
    }
};

TEST_F(AnalyticsTest, TheReadyListenerRunsInTheFrameAfterInitialisation) {
    int ready = 0;
    AnalyticsSdk& sdk = AnalyticsSdk::Api();
    sdk.AddReadyListener([&] { ++ready; });
    sdk.Initialize(std::nullopt);
    EXPECT_TRUE(Logs().Contains("Analytics: initialize (no parameters)", LogLevel::Info));
    EXPECT_EQ(ready, 0);
    StepFrames(1);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(sdk.IsReady());
    // Three more frames show that the listener runs once, not in every frame in which the SDK is
    // ready.
    StepFrames(3);
    EXPECT_EQ(ready, 1);
    // A listener added once ready is called in the next frame.
    sdk.AddReadyListener([&] { ready += 10; });
    EXPECT_EQ(ready, 1);
    StepFrames(1);
    EXPECT_EQ(ready, 11);
}

TEST_F(AnalyticsTest, LevelNoticesAreLoggedAndTheirCallbacksRunNextFrame) {
    AnalyticsSdk& sdk = AnalyticsSdk::Api();
    bool done = false;
    sdk.NotifyLevelStarted(3, [&] { done = true; });
    // The number is above 2147483647, the largest signed 32-bit value, so a narrowing on the way
    // to the log would show.
    sdk.NotifyLevelCompleted(4'000'000'000LL);
    sdk.NotifyLevelFailed(2, {}, "Level 2");
    EXPECT_TRUE(Logs().Contains("Analytics: level started 3", LogLevel::Info));
    EXPECT_TRUE(Logs().Contains("Analytics: level completed 4000000000", LogLevel::Info));
    EXPECT_TRUE(Logs().Contains("Analytics: level failed 2 (Level 2)", LogLevel::Info));
    EXPECT_FALSE(done);
    StepFrames(1);
    EXPECT_TRUE(done);
}

TEST_F(AnalyticsTest, AListenerOfADestroyedOwnerIsSkippedAndAFailingOneIsLogged) {
    int calls = 0;
    GameObject& owner = GameObject::Create("Bridge");
    AnalyticsSdk& sdk = AnalyticsSdk::Api();
    sdk.AddReadyListener(owner, [&] { ++calls; });
    // The exception has to end in the log; if it left StepFrames, the test would fail.
    sdk.AddReadyListener([] { throw InvalidOperationException("Service LevelLoader not found"); });
    sdk.Initialize(std::nullopt);
    // The owner goes after the listener was registered and initialisation asked for, but before
    // the frame that would call it.
    Object::Destroy(owner);
    StepFrames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Logs().Contains("Service LevelLoader not found", LogLevel::Error));
}

} // namespace
