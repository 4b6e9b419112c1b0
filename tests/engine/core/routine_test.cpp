/*
 * Steps the engine frame by frame to pin when routines and tasks resume and what ends them.
 * Routines are started through a host component and depend on its object being active; tasks start
 * with a plain call and end by finishing, throwing or having their token cancelled. Both report
 * through references to the test's locals, so those must outlive whatever is still waiting. The
 * frame counts rest on a step of 1/60 s: 30 frames make 0.5 s.
 */
#include "tests/support/EngineFixture.h"

#include "engine/async/Task.h"

using namespace engine;
using engine::testing::EngineTest;

namespace {

class Host : public Component {};

// Adds one step per resume and needs one more resume after the last yield to leave the loop and
// end.
Routine Count(int& steps, int limit) {
    for (int i = 0; i < limit; ++i) {
        ++steps;
        co_yield nullptr;
    }
}

Routine Timed(std::vector<float>& stamps) {
    stamps.push_back(Time::TimeSinceStart());
    co_yield WaitForSeconds{0.5f};
    stamps.push_back(Time::TimeSinceStart());
}

class RoutineTest : public EngineTest {
protected:
    RoutineTest() {
        World.LoadScene("S", [] {});
        host = &GameObject::Create("host").AddComponent<Host>();
    }
    Host* host;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame) {
    int steps = 0;
    Coroutine c = host->StartCoroutine(Count(steps, 3));
    EXPECT_EQ(steps, 1);
    StepFrames(1);
    EXPECT_EQ(steps, 2);
    StepFrames(5);
    // Frame 2 brings the third step and frame 3 ends the routine; the frames left over change
    // nothing.
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(c.IsRunning());
}

TEST_F(RoutineTest, TimedWaitResumesOnTheFirstFrameAtOrAfterItsEnd) {
    std::vector<float> stamps;
    host->StartCoroutine(Timed(stamps));
    StepFrames(29);
    EXPECT_EQ(stamps.size(), 1u);
    StepFrames(1); // t = 0.5
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_NEAR(stamps[1] - stamps[0], 0.5f, 1e-4);
}

// Yielding a routine nests it: this one stays suspended until the inner one has ended.
Routine Outer(std::vector<std::string>& log, int& innerSteps) {
    log.push_back("outer begin");
    co_yield Count(innerSteps, 2);
    log.push_back("outer end");
}

TEST_F(RoutineTest, YieldedRoutineRunsToItsEndFirst) {
    std::vector<std::string> log;
    int inner = 0;
    host->StartCoroutine(Outer(log, inner));
    EXPECT_EQ(inner, 1); // the nested routine's first step runs at once
    StepFrames(1);
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(log.size(), 1u);
    StepFrames(1);
    // The inner routine ends on the second frame and the outer one goes on within that same frame.
    EXPECT_EQ(log.back(), "outer end");
}

Routine WaitOn(Coroutine other, bool& resumed) {
    co_yield other;
    resumed = true;
}

TEST_F(RoutineTest, WaitingOnAHandleResumesWhenThatRoutineEnds) {
    int steps = 0;
    bool resumed = false;
    Coroutine counted = host->StartCoroutine(Count(steps, 3));
    host->StartCoroutine(WaitOn(counted, resumed));
    StepFrames(2);
    // The counter has made its third step by now but still hangs on its last yield; it ends on
    // frame 3.
    EXPECT_FALSE(resumed);
    StepFrames(2);
    EXPECT_TRUE(resumed);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGood) {
    int steps = 0;
    host->StartCoroutine(Count(steps, 100));
    host->GetGameObject().SetActive(false);
    host->GetGameObject().SetActive(true);
    StepFrames(5);
    // Only the step made at the start counts: activating the object again doesn't revive the
    // routine.
    EXPECT_EQ(steps, 1);
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItsRoutines) {
    int steps = 0;
    host->StartCoroutine(Count(steps, 100));
    host->SetEnabled(false);
    StepFrames(3);
    // One step at the start and one for each of the three frames.
    EXPECT_EQ(steps, 4);
}

TEST_F(RoutineTest, StartOnInactiveObjectLogsAndStartsNothing) {
    int steps = 0;
    host->GetGameObject().SetActive(false);
    Coroutine c = host->StartCoroutine(Count(steps, 3));
    // Not even the first step ran: calling Count builds the routine, and its body waits for the
    // start.
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(c.IsRunning());
    EXPECT_TRUE(Logs().Contains("inactive", LogLevel::Error));
}

Routine Throws(int& steps) {
    ++steps;
    co_yield nullptr;
    throw InvalidOperationException("broken step");
}

TEST_F(RoutineTest, AThrowingStepEndsTheRoutineWithALogLine) {
    int steps = 0;
    Coroutine c = host->StartCoroutine(Throws(steps));
    StepFrames(3);
    EXPECT_FALSE(c.IsRunning());
    // The exception doesn't leave the frame step; it is logged behind the name of the host's
    // object.
    EXPECT_TRUE(Logs().Contains("host: broken step", LogLevel::Error));
}

TEST_F(RoutineTest, StopCoroutineEndsIt) {
    int steps = 0;
    Coroutine c = host->StartCoroutine(Count(steps, 100));
    host->StopCoroutine(c);
    StepFrames(3);
    EXPECT_EQ(steps, 1);
}

// ---- tasks ----

struct Local {
    bool* Destroyed;
    ~Local() { *Destroyed = true; }
};

// Runs up to the first wait within the call itself, so stage is 1 when the caller gets control
// back.
Task Waits(CancellationToken token, int& stage, bool& localDestroyed) {
    Local local{&localDestroyed};
    stage = 1;
    co_await Delay(1.0f, token);
    stage = 2;
    co_await NextFrame(token);
    stage = 3;
}

TEST_F(RoutineTest, TaskDelaysInScaledTimeAndNextFrame) {
    int stage = 0;
    bool destroyed = false;
    Waits({}, stage, destroyed);
    EXPECT_EQ(stage, 1);
    StepFrames(59);
    EXPECT_EQ(stage, 1);
    StepFrames(1); // t = 1.0
    EXPECT_EQ(stage, 2);
    StepFrames(1);
    EXPECT_EQ(stage, 3);
    EXPECT_TRUE(destroyed);
}

TEST_F(RoutineTest, TaskCancelledByObjectDestructionEndsAtItsWaitWithLocalsDestroyed) {
    int stage = 0;
    bool destroyed = false;
    Waits(host->GetCancellationTokenOnDestroy(), stage, destroyed);
    StepFrames(3);
    Object::Destroy(host->GetGameObject());
    EXPECT_TRUE(destroyed); // ends at once, at the pending wait
    // Goes well past the one-second delay, to show that the ended wait doesn't resume the task.
    StepSeconds(2);
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(GetEngine().Tasks().PendingCount(), 0);
    // A cancelled task ends quietly, unlike one that throws.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

Task ThrowsLater() {
    co_await NextFrame();
    throw InvalidOperationException("task failed");
}

class Starter : public Component {
protected:
    void Start() override { ThrowsLater(); }
};

// The throw comes a frame after Start has returned, so the object's name must have been kept with
// the task.
TEST_F(RoutineTest, TaskExceptionIsLoggedWithTheStartingObject) {
    GameObject::Create("Launcher").AddComponent<Starter>();
    StepFrames(3);
    EXPECT_TRUE(Logs().Contains("Launcher: task failed", LogLevel::Error));
}

Task AwaitCompletion(CompletionSource& source, int& stage) {
    co_await source.Wait();
    stage = 1;
}

TEST_F(RoutineTest, CompletionResumesWaitersSynchronously) {
    CompletionSource source;
    int stage = 0;
    AwaitCompletion(source, stage);
    EXPECT_EQ(stage, 0);
    source.Complete();
    // No frame is stepped: the waiter runs on inside Complete.
    EXPECT_EQ(stage, 1);
    int late = 0;
    AwaitCompletion(source, late);
    // A wait on a source that is already complete doesn't suspend.
    EXPECT_EQ(late, 1);
}

TEST_F(RoutineTest, TimeScaleStretchesDelays) {
    int stage = 0;
    bool destroyed = false;
    Time::SetTimeScale(0.5f);
    Waits({}, stage, destroyed);
    StepFrames(60); // one real second, half a second of game time
    EXPECT_EQ(stage, 1);
    Time::SetTimeScale(1.0f);
    StepFrames(29);
    // 0.5 s from the slow second plus 29/60 s makes about 0.98 s, one frame short of the delay.
    EXPECT_EQ(stage, 1);
    StepFrames(1);
    EXPECT_EQ(stage, 2);
    StepFrames(1); // let it finish: its locals point into this test's frame
}

} // namespace
