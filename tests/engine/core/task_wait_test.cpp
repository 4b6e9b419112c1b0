// Waits of tasks are reused: a wait that is over, however it ended, is never reached again by its token.
#include "tests/support/EngineFixture.h"

#include "engine/async/Task.h"

using namespace engine;
using engine::testing::EngineTest;

namespace {

Task EveryFrame(CancellationToken token, int& frames) {
    while (true) {
        co_await NextFrame(token);
        ++frames;
    }
}

Task Once(CancellationToken token, float seconds, int& done) {
    co_await Delay(seconds, token);
    ++done;
}

class TaskWaitTest : public EngineTest {
protected:
    TaskWaitTest() {
        World.LoadScene("S", [] {});
    }
};

TEST_F(TaskWaitTest, ManyTasksWaitingOnOneTokenEachResumeOnTimeAndEndTogether) {
    CancellationSource source;
    int frames = 0, done = 0;
    for (int i = 0; i < 8; ++i)
        EveryFrame(source.Token(), frames);
    for (int i = 1; i <= 4; ++i)
        Once(source.Token(), 0.1f * static_cast<float>(i), done);
    StepFrames(10);
    EXPECT_EQ(frames, 80);
    EXPECT_EQ(done, 1); // 0.1 s is reached at frame 6
    StepSeconds(0.3f);
    EXPECT_EQ(done, 4);
    source.Cancel();
    const int before = frames;
    StepFrames(5);
    EXPECT_EQ(frames, before);
    EXPECT_EQ(GetEngine().Tasks().PendingCount(), 0);
}

TEST_F(TaskWaitTest, ATokenThatFiresAfterItsWaitsAreOverTouchesNone) {
    CancellationSource first, second;
    int done = 0, frames = 0;
    Once(first.Token(), 0.05f, done);
    StepFrames(4); // the wait is over and its record free for the next one
    EXPECT_EQ(done, 1);
    EveryFrame(second.Token(), frames); // may take the same record
    first.Cancel();                     // must not end the other task
    StepFrames(3);
    EXPECT_EQ(frames, 3);
    second.Cancel();
}

TEST(TaskWaitEngineTest, WaitsEndedByTheEngineGoingAwayLeaveTheirTokenSafeToFire) {
    CancellationSource source;
    int done = 0;
    {
        engine::testing::TestWorld world;
        Once(source.Token(), 5.0f, done);
        world.StepFrames(2);
    } // the engine's tasks end at their waits with it
    source.Cancel();
    EXPECT_EQ(done, 0);
}

TEST(CancellationTest, TokensTakenBeforeAndAfterTheSourceFiresBothSeeItFire) {
    CancellationSource source;
    const CancellationToken before = source.Token();
    int calls = 0;
    before.Register([&] { ++calls; });
    EXPECT_FALSE(before.IsCancelled());
    source.Cancel();
    source.Cancel(); // fires once
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(before.IsCancelled());
    const CancellationToken after = source.Token();
    EXPECT_TRUE(after.IsCancelled());
    after.Register([&] { ++calls; }); // at once
    EXPECT_EQ(calls, 2);

    CancellationSource early; // fired before any token was asked for
    EXPECT_FALSE(early.IsCancelled());
    early.Cancel();
    EXPECT_TRUE(early.IsCancelled());
    EXPECT_TRUE(early.Token().IsCancelled());
    EXPECT_TRUE(early.Token() == early.Token());
    EXPECT_FALSE(CancellationSource().Token().IsCancelled());
}

} // namespace
