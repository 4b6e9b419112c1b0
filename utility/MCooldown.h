// A gauge for an ability that can be used for a while and then has to recover: drain, pause, refill.
#pragma once

#include <cstdint>

namespace Tessal {

/// Plain object, not a component: the owner calls Initialization once, Update once per frame, and Start,
/// Stop and Ready as its ability is used. Measures scaled game time (engine::Time), so it stands still while
/// the time scale is 0. RefillDuration must be greater than 0.
class MCooldown {
public:
    enum class CooldownStates : std::int32_t { Idle = 0, Consuming = 1, PauseOnEmpty = 2, Refilling = 3 };

    MCooldown() = default;
    virtual ~MCooldown() = default;

    /// When true the gauge never changes and is always ready.
    bool Unlimited = false;
    /// Seconds of use from full to empty.
    float ConsumptionDuration = 2;
    /// Seconds between running empty and the start of the refill.
    float PauseOnEmptyDuration = 1;
    /// The refill ends when the gauge reaches this level; the gauge then jumps to full.
    float RefillDuration = 1;
    /// Whether the ability is ready again while the gauge refills.
    bool CanInterruptRefill = true;
    /// Output: the current state (written by the gauge only).
    CooldownStates CooldownState = CooldownStates::Idle;
    /// Output: the current gauge level in seconds (written by the gauge only).
    float CurrentDurationLeft = 0;

    /// Idle and full; the empty timestamp goes back to 0.
    virtual void Initialization();
    /// Switches to Consuming when Ready; an interrupted refill drains on from its current level.
    virtual void Start();
    /// True when Unlimited, in Idle, or in Refilling when CanInterruptRefill.
    virtual bool Ready();
    /// Consuming -> PauseOnEmpty; the pause is measured from the last time the gauge ran empty by use.
    virtual void Stop();
    /// Advances the gauge by one frame of scaled time.
    virtual void Update();

protected:
    /// Scaled game time at which the gauge last ran empty by use.
    float _emptyReachedTimestamp = 0;
};

} // namespace Tessal
