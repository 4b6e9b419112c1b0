/*
 * Runs tweens in a simulated engine and steps it frame by frame, 60 frames to the second, so that
 * a test can name the frame on which something must happen. A tween is set up through chained
 * calls, first runs on the next frame, and then writes to its target until it completes, is
 * killed, or loses its target or linked owner. Completion calls the callback and lets an awaiting
 * task go on; a kill or a destroyed target ends the task at its wait. Sequences play tweens placed
 * at given times.
 */
#include "tests/support/EngineFixture.h"

#include "engine/async/Task.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

#include <string>
#include <vector>

using namespace engine;
using engine::testing::EngineTest;

namespace {

constexpr float Frame = engine::testing::TestWorld::FrameTime;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// A coloured component, standing in for a text or an image.
class Tint : public Component {
public:
    engine::Color GetColor() const { return _color; }
    // Counts every write, even one that sets the same colour, so a test can tell an untouched
    // component from one that only looks unchanged.
    void SetColor(engine::Color c) {
        _color = c;
        ++Writes;
    }
    int Writes = 0;

private:
    engine::Color _color{1, 1, 1, 0.25f};
};

class TweenTest : public EngineTest {
protected:
    TweenTest() {
        World.LoadScene("S", [] {});
        box = &GameObject::Create("box").GetTransform();
    }
    TweenRunner& Runner() { return GetEngine().GetSystem<TweenRunner>(); }
    Transform* box;
};

TEST_F(TweenTest, MoveFollowsTheDefaultEaseAndEndsOnItsFrame) {
    box->SetPosition({1, 0, 0});
    bool completed = false;
    // Started between frames: its time counts from the next frame on.
    Tweens::Move(*box, {3, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    StepFrames(30);
    ExpectNear(box->Position(), {1 + 2 * 0.75f, 0, 0}); // out-quad at one half
    StepFrames(29);
    EXPECT_FALSE(completed);
    StepFrames(1);
    EXPECT_TRUE(completed);
    // Exact equality: the last frame must set the end value itself, not a rounded sum of steps.
    EXPECT_EQ(box->Position(), Vector3(3, 0, 0));
}

TEST_F(TweenTest, RelativeLocalMoveIsMeasuredFromWhereTheMoveStarts) {
    box->SetLocalPosition({1, 2, 0});
    Tween move =
        Tweens::LocalMove(*box, {-5, 120, 0}, 0.5f).SetRelative().SetDelay(0.5f).SetEase(Ease::Linear);
    StepFrames(10);
    box->SetLocalPosition({10, 0, 0}); // moved during the delay: the move starts from here
    // 45 frames are 0.75 s: 0.5 s of delay and half of the 0.5 s move. From (10, 0, 0) that gives
    // x = 10 - 2.5 = 7.5 and y = 60.
    StepFrames(35);
    ExpectNear(box->LocalPosition(), {10 - 5 * 0.5f, 120 * 0.5f, 0}, 1e-3f);
    StepFrames(30);
    EXPECT_FALSE(move.IsActive());
    ExpectNear(box->LocalPosition(), {5, 120, 0});
}

TEST_F(TweenTest, JumpArcsAndLandsExactlyOnItsEndPosition) {
    box->SetPosition({2, 1, 0});
    Tweens::Jump(*box, {2, 1, 0}, 2.0f, 1, 0.7f).SetEase(Ease::Linear); // a jump in place
    StepFrames(22);                                                     // about half way
    EXPECT_NEAR(box->Position().y, 3.0f, 0.01f);
    StepFrames(20);
    EXPECT_EQ(box->Position(), Vector3(2, 1, 0));

    Tweens::Jump(*box, {6, 1, 4}, 1.0f, 3, 0.6f);
    StepFrames(37);
    EXPECT_EQ(box->Position(), Vector3(6, 1, 4));
}

TEST_F(TweenTest, InfiniteYoyoLoopGoesBackAndForthAndNeverCompletes) {
    bool completed = false;
    Tween pulse =
        Tweens::Scale(*box, 1.2f, 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine).OnComplete([&] {
            completed = true;
        });
    StepFrames(60);
    ExpectNear(box->LocalScale(), {1.2f, 1.2f, 1.2f});
    StepFrames(30);
    ExpectNear(box->LocalScale(), {1.1f, 1.1f, 1.1f}); // in-out-sine is one half at the middle
    StepFrames(30);
    ExpectNear(box->LocalScale(), {1, 1, 1});
    // 120 frames have passed, so 20 more loops keep the count even and the direction upward.
    // Fifteen frames on, the ease gives about 0.146 and the scale is about 1.029.
    StepFrames(60 * 20 + 15); // many loops later, a quarter into an upward loop
    const float quarter = 1 + 0.2f * Evaluate(Ease::InOutSine, 0.25f);
    ExpectNear(box->LocalScale(), {quarter, quarter, quarter}, 1e-3f);
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_FALSE(completed);
}

// Two loops of 15 frames go out and back to 0; a third goes out again and ends at 4.
TEST_F(TweenTest, FiniteYoyoEndsWhereAnEvenNumberOfLoopsLeadsIt) {
    Tweens::LocalMove(*box, {4, 0, 0}, 0.25f).SetLoops(2, LoopType::Yoyo);
    StepFrames(30);
    EXPECT_EQ(box->LocalPosition(), Vector3(0, 0, 0));
    Tweens::LocalMove(*box, {4, 0, 0}, 0.25f).SetLoops(3, LoopType::Yoyo);
    StepFrames(45);
    EXPECT_EQ(box->LocalPosition(), Vector3(4, 0, 0));
}

// The coroutine runs up to its wait as soon as it is called, so stages gets one entry at once and
// a second only if the wait ends normally. Tests read a size of 1 as a task that never went on.
// The vector is held by reference and must outlive the task; the template lets a Sequence be
// passed as well as a Tween.
template <class Handle>
Task AwaitTween(Handle tween, CancellationToken token, std::vector<long long>& stages) {
    stages.push_back(Engine::Current().FrameCount());
    co_await tween.WaitForCompletion(token);
    stages.push_back(Engine::Current().FrameCount());
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenSilentlyWithoutTouchingIt) {
    GameObject& victim = GameObject::Create("victim");
    bool completed = false;
    std::vector<long long> stages;
    Tween move = Tweens::Move(victim.GetTransform(), {5, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    AwaitTween(move, {}, stages);
    StepFrames(10);
    Object::Destroy(victim);
    StepFrames(2); // freed at the end of the first frame; the tween must not reach it (ASan would tell)
    EXPECT_FALSE(move.IsActive());
    StepFrames(70);
    EXPECT_FALSE(completed);
    EXPECT_EQ(stages.size(), 1u); // the awaiting task ended at its wait
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
    EXPECT_EQ(Runner().ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetIsNotWrittenEvenBeforeItIsFreed) {
    Tint& text = GameObject::Create("text").AddComponent<Tint>();
    std::shared_ptr<Tint> keep = text.KeepAlive(&text); // storage stays readable for the check
    Tweens::Fade(text, 1.0f, 1.0f);
    StepFrames(5);
    const int writes = keep->Writes;
    // The fade must have written at least once, or the unchanged count after the destroy would
    // prove nothing.
    EXPECT_GT(writes, 0);
    Object::Destroy(text);
    StepFrames(3);
    EXPECT_EQ(keep->Writes, writes);
}

TEST_F(TweenTest, TaskAwaitingATweenResumesOnTheFrameItCompletes) {
    std::vector<long long> stages;
    const long long start = GetEngine().FrameCount();
    AwaitTween(Tweens::Scale(*box, 2.0f, 0.5f), {}, stages);
    StepFrames(29);
    ASSERT_EQ(stages.size(), 1u);
    StepFrames(1);
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[1] - start, 30);
    EXPECT_EQ(box->LocalScale(), Vector3(2, 2, 2));
}

TEST_F(TweenTest, AwaitingACompletedTweenContinuesAtOnce) {
    Tween quick = Tweens::Scale(*box, 2.0f, 0.0f);
    StepFrames(1);
    std::vector<long long> stages;
    // No frame is stepped afterwards: a wait on a finished tween goes straight on, so both entries
    // are there when the call returns.
    AwaitTween(quick, {}, stages);
    EXPECT_EQ(stages.size(), 2u);
}

TEST_F(TweenTest, SequenceFiresInsertCallbacksOnTheirFramesAndCompletesAtItsEnd) {
    // The car's exit: a jump and a turn at 0 s, a drive at 0.7 s, a completion at 1.7 s.
    box->SetPosition({0, 0, 0});
    box->SetLocalRotation(Quaternion::Euler(0, 180, 0));
    const Vector3 home{0, 0, -10};
    std::vector<std::pair<std::string, long long>> events;
    // The text pointer is a parameter and must be captured by value, since the returned callback
    // runs long after this call is over; events outlives the stepping and can go by reference.
    auto note = [&](const char* what) {
        return [&events, what] { events.emplace_back(what, Time::FrameCount()); };
    };
    const long long created = GetEngine().FrameCount();
    Tweens::Sequence()
        .Insert(0, Tweens::Jump(*box, box->Position(), 2, 1, 0.7f).OnStart(note("jump")))
        .Insert(0, Tweens::LocalRotate(*box, Quaternion::Identity(), 0.6f).OnComplete(note("turned")))
        .Insert(0.7f, Tweens::Move(*box, home, 1.0f).SetEase(Ease::InBack).OnStart(note("drive")))
        .OnComplete(note("done"));
    // Frame n after creation stands for n / 60 s: the turn ends at 36 (0.6 s), the drive starts at
    // 42 (0.7 s) and the whole ends at 102 (1.7 s). After 101 frames only the completion is still
    // to come.
    StepFrames(101);
    EXPECT_EQ(events.size(), 3u);
    StepFrames(1);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], std::make_pair(std::string("jump"), created + 1));
    EXPECT_EQ(events[1], std::make_pair(std::string("turned"), created + 36));
    EXPECT_EQ(events[2], std::make_pair(std::string("drive"), created + 42));
    EXPECT_EQ(events[3], std::make_pair(std::string("done"), created + 102));
    EXPECT_EQ(box->Position(), home);
    EXPECT_EQ(box->LocalRotation(), Quaternion::Identity());
}

TEST_F(TweenTest, SequenceInsertTakesItsStartValueWhenItBeginsToPlay) {
    box->SetLocalScale({1, 1, 1});
    Tweens::Sequence()
        .Insert(0, Tweens::Scale(*box, 3.0f, 0.5f).SetEase(Ease::Linear))
        .Insert(1.0f, Tweens::Scale(*box, 1.0f, 0.5f).SetEase(Ease::Linear));
    StepFrames(45); // between the two: the first has ended at 3
    ExpectNear(box->LocalScale(), {3, 3, 3});
    // 75 frames are 1.25 s, half way through the second insert. Had it taken its start when
    // created, at scale 1, it would stand still at 1.
    StepFrames(30); // a half into the second, from 3 to 1
    ExpectNear(box->LocalScale(), {2, 2, 2}, 1e-3f);
}

TEST_F(TweenTest, EmptySequenceCompletesOnItsFirstFrame) {
    std::vector<long long> stages;
    bool done = false;
    AwaitTween(Tweens::Sequence().OnComplete([&] { done = true; }), {}, stages);
    StepFrames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(stages.size(), 2u);
}

TEST_F(TweenTest, SequenceStopsWithItsTargets) {
    GameObject& car = GameObject::Create("car");
    bool done = false;
    Sequence s = Tweens::Sequence()
                     .Insert(0, Tweens::Scale(car.GetTransform(), 0.0f, 0.5f))
                     .Insert(0.7f, Tweens::Move(car.GetTransform(), {1, 0, 0}, 1))
                     .OnComplete([&] { done = true; });
    StepFrames(20);
    Object::Destroy(car);
    StepFrames(120);
    EXPECT_FALSE(done);
    EXPECT_FALSE(s.IsActive());
}

// Three misuses throw: adding to a sequence that already plays, inserting a tween that already
// runs by itself, and a negative insert time.
TEST_F(TweenTest, SequenceRejectsInsertsOnceStartedAndStartedTweens) {
    Sequence s = Tweens::Sequence().Insert(0, Tweens::Scale(*box, 2.0f, 1.0f));
    Tween early = Tweens::Scale(*box, 2.0f, 1.0f);
    StepFrames(2);
    EXPECT_THROW(s.Insert(0, Tweens::Scale(*box, 0.0f, 1.0f)), InvalidOperationException);
    EXPECT_THROW(Tweens::Sequence().Insert(0, early), InvalidOperationException);
    EXPECT_THROW(Tweens::Sequence().Insert(-1, Tweens::Scale(*box, 0.0f, 1.0f)), ArgumentException);
}

TEST_F(TweenTest, ZeroDurationTweenSetsItsEndValueWhenItFirstRuns) {
    Tweens::Scale(*box, 0.0f, 0.0f);
    // Creating the tween writes nothing; even with no duration the value waits for the next frame.
    EXPECT_EQ(box->LocalScale(), Vector3(1, 1, 1));
    StepFrames(1);
    EXPECT_EQ(box->LocalScale(), Vector3(0, 0, 0));
}

TEST_F(TweenTest, PunchScaleSwingsAndSettlesOnItsStartScale) {
    box->SetLocalScale({2, 2, 2});
    Tweens::PunchScale(*box, {1.01f, 1.01f, 1.01f}, 0.2f, 2, 1);
    float largest = 0;
    // 0.2 s is 12 frames; the thirteenth leaves room for rounding, and the end check still demands
    // the exact start scale.
    for (int i = 0; i < 13; ++i) {
        StepFrames(1);
        largest = std::max(largest, box->LocalScale().x);
    }
    EXPECT_GT(largest, 2.5f);
    EXPECT_EQ(box->LocalScale(), Vector3(2, 2, 2));

    Tweens::PunchScale(*box, {1, 0, 0}, 1.0f, 10, 0.5f);
    float smallest = 10;
    for (int i = 0; i < 61; ++i) {
        StepFrames(1);
        smallest = std::min(smallest, box->LocalScale().x);
    }
    EXPECT_LT(smallest, 2.0f); // elastic swings go past the start value
    EXPECT_EQ(box->LocalScale(), Vector3(2, 2, 2));
}

TEST_F(TweenTest, LocalRotateOvershootsWithBackEaseAndEndsOnTheTarget) {
    box->SetLocalRotation(Quaternion::Identity());
    const Quaternion end = Quaternion::Euler(0, 90, 0);
    Tweens::LocalRotate(*box, end, 1.0f).SetEase(Ease::OutBack);
    // 45 frames are progress 0.75, where out-back is at about 1.064, so the angle is near 95.8
    // degrees before it settles back to 90.
    StepFrames(45);
    EXPECT_GT(box->LocalEulerAngles().y, 90.5f);
    StepFrames(15);
    EXPECT_NEAR(Quaternion::Angle(box->LocalRotation(), end), 0.0f, 1e-3f);
}

TEST_F(TweenTest, FadesTakeTheirStartAlphaWhenTheirDelayEnds) {
    Tint& text = GameObject::Create("text").AddComponent<Tint>();
    // The floating text's pair: fade in over 0.2 s, fade out over the last 0.2 s of 0.6 s.
    Tweens::Fade(text, 1.0f, 0.2f).SetEase(Ease::Linear);
    Tweens::Fade(text, 0.0f, 0.2f).SetDelay(0.4f).SetEase(Ease::Linear);
    // The second fade waits until frame 24. By then the first has raised alpha to 1, and the
    // second must start from there: at frame 30 it is half way to 0, at 0.5, not at 0.125 as it
    // would be from the initial 0.25.
    StepFrames(6);
    EXPECT_NEAR(text.GetColor().a, 0.25f + 0.75f * 0.5f, 1e-4f);
    StepFrames(18);
    EXPECT_NEAR(text.GetColor().a, 1.0f, 1e-6f);
    StepFrames(6);
    EXPECT_NEAR(text.GetColor().a, 0.5f, 1e-4f);
    StepFrames(6);
    EXPECT_EQ(text.GetColor().a, 0.0f);
    EXPECT_EQ(text.GetColor().r, 1.0f); // only the alpha changes
}

TEST_F(TweenTest, SlotsAreRecycledAndStaleHandlesDoNothing) {
    Tween first = Tweens::Scale(*box, 2.0f, 0.1f);
    StepFrames(10);
    EXPECT_FALSE(first.IsActive());
    const int slots = Runner().SlotCount();
    Tween second = Tweens::Scale(*box, 3.0f, 0.5f);
    EXPECT_EQ(Runner().SlotCount(), slots); // the finished slot serves again
    // The old handle now refers to a slot in use by another tween, so it must tell that the tween
    // is not its own; otherwise this call would stop the second one.
    first.Kill();
    first.OnComplete([] { FAIL() << "a stale handle reached a new tween"; });
    EXPECT_TRUE(second.IsActive());
    StepFrames(40);
    EXPECT_EQ(box->LocalScale(), Vector3(3, 3, 3));
}

TEST_F(TweenTest, KillStopsWhereItIsAndEndsAwaitingTasks) {
    std::vector<long long> stages;
    bool completed = false;
    Tween grow = Tweens::Scale(*box, 3.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    AwaitTween(grow, {}, stages);
    StepFrames(31);
    grow.Kill();
    const Vector3 stopped = box->LocalScale();
    StepFrames(60);
    EXPECT_EQ(box->LocalScale(), stopped);
    EXPECT_FALSE(completed);
    EXPECT_EQ(stages.size(), 1u);
}

TEST_F(TweenTest, LinkedTweenStopsWithItsOwner) {
    GameObject& owner = GameObject::Create("owner");
    bool completed = false;
    Tweens::Scale(*box, 3.0f, 1.0f).SetLink(owner).OnComplete([&] { completed = true; });
    StepFrames(5);
    Object::Destroy(owner);
    StepFrames(70);
    EXPECT_FALSE(completed);
    EXPECT_LT(box->LocalScale().x, 3.0f);
}

class Starter : public Component {
public:
    std::vector<std::string>* Log = nullptr;

protected:
    // Log is read only inside the callbacks, 0.1 s later, so it may be set after AddComponent
    // returns.
    void Start() override {
        Tweens::Scale(GetTransform(), 2.0f, 0.1f).OnComplete([this] {
            Log->push_back("first");
            Tweens::Scale(GetTransform(), 1.0f, 0.0f).OnComplete([this] { Log->push_back("chained"); });
            // Thrown last, after the log entry and the chained tween, so the test can see that the
            // error is logged and the chained tween still runs.
            throw InvalidOperationException("boom");
        });
    }
};

TEST_F(TweenTest, CallbackErrorsAreLoggedWithTheObjectAndTweensStartedInCallbacksRun) {
    std::vector<std::string> log;
    GameObject::Create("starter").AddComponent<Starter>().Log = &log;
    StepFrames(8);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "chained"})); // the chained one runs in the same pass
    EXPECT_TRUE(Logs().Contains("starter: boom", LogLevel::Error));
}

TEST_F(TweenTest, TweensFollowScaledTime) {
    Time::SetTimeScale(0.5f);
    Tweens::LocalMove(*box, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    StepFrames(60);
    ExpectNear(box->LocalPosition(), {0.5f, 0, 0});
    Time::SetTimeScale(1);
}

// Reports the end of the scope that holds it. As a local of a coroutine it fires when the frame is
// destroyed, even if the body never resumes; the bool must outlive it.
struct Flag {
    bool* Set;
    ~Flag() { *Set = true; }
};

Task AwaitForever(Tween tween, bool& ended, bool& resumed) {
    Flag flag{&ended};
    co_await tween.WaitForCompletion();
    resumed = true;
}

TEST(TweenShutdown, TasksAwaitingATweenEndWithTheEngine) {
    Log::SetConsoleEnabled(false);
    bool ended = false, resumed = false;
    {
        // The world sits in its own block so that it is torn down before the last checks; the
        // flags are declared outside because the coroutine's frame writes to one of them during
        // that teardown.
        engine::testing::TestWorld world;
        world.LoadScene("S", [] {});
        Transform& t = GameObject::Create("pulse").GetTransform();
        AwaitForever(Tweens::Scale(t, 2.0f, 1.0f).SetLoops(-1, LoopType::Yoyo), ended, resumed);
        world.StepFrames(3);
        EXPECT_FALSE(ended);
    }
    EXPECT_TRUE(ended); // its frame was destroyed, not leaked
    EXPECT_FALSE(resumed);
    Log::SetConsoleEnabled(true);
}

} // namespace
