/*
 * Steps a cooldown gauge through idle, consuming, pause on empty and refilling, and checks level,
 * state and readiness after the frames. A component owns the gauge and updates it from its frame
 * callback, so the tests advance it by stepping the engine. Most tests call Initialization first,
 * because that fills the gauge; Start and Stop then switch its state.
 */
#include "utility/MCooldown.h"

#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using State = Tessal::MCooldown::CooldownStates;

namespace {

// Exposes the protected timestamp for the checks.
class Gauge : public Tessal::MCooldown {
public:
    float EmptyReachedTimestamp() const { return _emptyReachedTimestamp; }
};

// Drives a gauge from its own frame callback, like an ability owner would.
class GaugeOwner : public engine::Component {
public:
    Gauge Cooldown;
    // While this is false, frames still advance the game time but the gauge does not see them.
    bool Driving = true;

protected:
    void Update() override {
        if (Driving)
            Cooldown.Update();
    }
};

class MCooldownTest : public engine::testing::EngineTest {
protected:
    // Set by the scene callback in SetUp. The component belongs to its game object, so this
    // pointer does not own it.
    GaugeOwner* Owner = nullptr;

    void SetUp() override {
        World.LoadScene("Gauge",
                        [this] { Owner = &engine::GameObject::Create("Owner").AddComponent<GaugeOwner>(); });
    }
    Gauge& G() { return Owner->Cooldown; }
    /// Steps one frame of `dt` seconds.
    void Frame(float dt) { GetEngine().Step(dt); }
    /// Steps until the scaled game time reaches `time` (one frame), with the owner not updating the gauge.
    void SkipTo(float time) {
        Owner->Driving = false;
        // The step is the difference to the current time, so the target must lie ahead and the
        // time scale must be 1. Going from 10.5 to 10.6 is one frame of about 0.1 s.
        Frame(time - engine::Time::TimeSinceStart());
        Owner->Driving = true;
    }
};

struct Expected {
    float Time;
    float Level;
    State Phase;
};

} // namespace

TEST_F(MCooldownTest, ConsumePauseRefillCycleWithDefaults) {
    ASSERT_EQ(engine::Time::TimeSinceStart(), 0.0f);
    G().Initialization();
    EXPECT_EQ(G().CurrentDurationLeft, 2.0f);
    // Starting away from time 0 makes a recorded timestamp distinguishable from one that was never
    // set.
    SkipTo(10.0f);
    G().Start();
    EXPECT_EQ(G().CooldownState, State::Consuming);

    // With the defaults the gauge drains 2 s from 10.0 and is empty at 12.0. The pause ends at
    // 13.0, and the frame that switches to refilling adds nothing yet. The next frame brings 0.5,
    // and the one after that ends at the full 2.0 in the idle state. Steps of 0.5 are exact in
    // float, so times can be compared with equality.
    const Expected steps[] = {
        {10.5f, 1.5f, State::Consuming},    {11.0f, 1.0f, State::Consuming},
        {11.5f, 0.5f, State::Consuming},    {12.0f, 0.0f, State::PauseOnEmpty},
        {12.5f, 0.0f, State::PauseOnEmpty}, {13.0f, 0.0f, State::Refilling},
        {13.5f, 0.5f, State::Refilling},    {14.0f, 2.0f, State::Idle},
    };
    for (const Expected& e : steps) {
        Frame(0.5f);
        ASSERT_EQ(engine::Time::TimeSinceStart(), e.Time);
        EXPECT_FLOAT_EQ(G().CurrentDurationLeft, e.Level) << "at " << e.Time;
        EXPECT_EQ(G().CooldownState, e.Phase) << "at " << e.Time;
        // The timestamp is taken once, in the frame that empties the gauge, and must not move
        // during the pause or the refill.
        if (e.Time >= 12.0f) {
            EXPECT_EQ(G().EmptyReachedTimestamp(), 12.0f);
        }
        const bool ready = e.Phase == State::Idle || e.Phase == State::Refilling;
        EXPECT_EQ(G().Ready(), ready) << "at " << e.Time;
    }
}

TEST_F(MCooldownTest, ReadyWhileRefillingFollowsCanInterruptRefill) {
    for (bool interrupt : {true, false}) {
        G().CanInterruptRefill = interrupt;
        G().CooldownState = State::Refilling;
        EXPECT_EQ(G().Ready(), interrupt);
        // Start acts only when Ready allows it; otherwise it leaves the state alone without
        // raising.
        G().Start();
        EXPECT_EQ(G().CooldownState, interrupt ? State::Consuming : State::Refilling);
    }
    for (State s : {State::Consuming, State::PauseOnEmpty}) {
        G().CooldownState = s;
        EXPECT_FALSE(G().Ready());
        G().Start();
        EXPECT_EQ(G().CooldownState, s);
    }
}

TEST_F(MCooldownTest, StopKeepsTheOldTimestampSoTheRefillStartsAtOnce) {
    G().Initialization();
    SkipTo(10.0f);
    G().Start();
    Frame(0.5f);
    EXPECT_FLOAT_EQ(G().CurrentDurationLeft, 1.5f);
    // The owner skips the gauge in this frame, so the level is still 1.5 when Stop is called.
    SkipTo(10.6f);
    G().Stop();
    EXPECT_EQ(G().CooldownState, State::PauseOnEmpty);
    EXPECT_FLOAT_EQ(G().CurrentDurationLeft, 1.5f);
    EXPECT_EQ(G().EmptyReachedTimestamp(), 0.0f);

    // Stop left the timestamp at 0, so the pause is measured from there: at 11.0 far more than its
    // 1 s has passed, and the first update already switches to refilling.
    Frame(11.0f - engine::Time::TimeSinceStart());
    EXPECT_EQ(G().CooldownState, State::Refilling);
    EXPECT_FLOAT_EQ(G().CurrentDurationLeft, 1.5f);
    Frame(0.5f);
    EXPECT_EQ(G().CooldownState, State::Idle);
    EXPECT_EQ(G().CurrentDurationLeft, 2.0f);
}

TEST_F(MCooldownTest, InterruptedRefillDrainsFromThePartLevel) {
    G().Initialization();
    G().CooldownState = State::Refilling;
    G().CurrentDurationLeft = 0.25f;
    // Start does not top up the level: 0.25 minus a frame of 0.125 leaves 0.125.
    G().Start();
    ASSERT_EQ(G().CooldownState, State::Consuming);
    Frame(0.125f);
    EXPECT_FLOAT_EQ(G().CurrentDurationLeft, 0.125f);
}

TEST_F(MCooldownTest, StartBeforeInitializationEmptiesOnTheFirstUpdate) {
    EXPECT_EQ(G().CurrentDurationLeft, 0.0f);
    EXPECT_EQ(G().CooldownState, State::Idle);
    SkipTo(3.0f);
    G().Start();
    // The level is 0 without Initialization, so this frame drains below zero, is clamped to 0 and
    // records 3.5 as the moment of emptying.
    Frame(0.5f);
    EXPECT_EQ(G().CooldownState, State::PauseOnEmpty);
    EXPECT_EQ(G().CurrentDurationLeft, 0.0f);
    EXPECT_EQ(G().EmptyReachedTimestamp(), 3.5f);
}

TEST_F(MCooldownTest, ZeroPauseRefillsOnTheNextUpdate) {
    G().PauseOnEmptyDuration = 0;
    G().ConsumptionDuration = 0.5f;
    // Must come after the durations are set, since it fills the level from ConsumptionDuration.
    G().Initialization();
    G().Start();
    Frame(0.5f);
    EXPECT_EQ(G().CooldownState, State::PauseOnEmpty);
    // Even with no pause the gauge spends one frame in PauseOnEmpty, because an update makes one
    // transition at most here.
    Frame(0.5f);
    EXPECT_EQ(G().CooldownState, State::Refilling);
}

TEST_F(MCooldownTest, StandsStillWhileTimeIsStopped) {
    G().Initialization();
    G().Start();
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i)
        Frame(0.5f);
    EXPECT_EQ(G().CurrentDurationLeft, 2.0f);
    engine::Time::SetTimeScale(1);
    // The ten stopped frames are not made up for: only this half second is drained.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(G().CurrentDurationLeft, 1.5f);
}

TEST_F(MCooldownTest, UnlimitedNeverChangesButStillSwitchesState) {
    G().Unlimited = true;
    G().Initialization();
    for (State s : {State::Idle, State::Consuming, State::PauseOnEmpty, State::Refilling}) {
        G().CooldownState = s;
        EXPECT_TRUE(G().Ready());
    }
    G().CooldownState = State::PauseOnEmpty;
    G().Start();
    EXPECT_EQ(G().CooldownState, State::Consuming);
    // Twenty frames are 10 s, enough to drain a 2 s gauge five times over.
    for (int i = 0; i < 20; ++i)
        Frame(0.5f);
    EXPECT_EQ(G().CurrentDurationLeft, 2.0f);
    EXPECT_EQ(G().CooldownState, State::Consuming);
    G().Stop();
    EXPECT_EQ(G().CooldownState, State::PauseOnEmpty);
}

namespace {
class NeverReady : public Tessal::MCooldown {
public:
    bool Ready() override { return false; }
};
} // namespace

TEST(MCooldownOverride, StartAsksTheOverriddenReady) {
    NeverReady gauge;
    gauge.Initialization();
    gauge.Start();
    // The state would be Consuming if Start looked at the idle state directly instead of calling
    // the virtual Ready.
    EXPECT_EQ(gauge.CooldownState, State::Idle);
}
