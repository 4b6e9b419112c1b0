/*
 * Runs a gauge as a state machine: Start begins draining, running empty or Stop leads to a pause,
 * and Update carries the pause through refilling back to Idle. Initialization comes first, because
 * the level starts at 0 and a first use would otherwise run empty on its first Update.
 */
#include "utility/MCooldown.h"

#include "engine/core/Time.h"

namespace Tessal {

void MCooldown::Initialization() {
    CooldownState = CooldownStates::Idle;
    CurrentDurationLeft = ConsumptionDuration;
    _emptyReachedTimestamp = 0;
}

bool MCooldown::Ready() {
    if (Unlimited)
        return true;
    if (CooldownState == CooldownStates::Idle)
        return true;
    return CooldownState == CooldownStates::Refilling && CanInterruptRefill;
}

void MCooldown::Start() {
    // A call while already consuming or pausing has no effect unless the gauge is unlimited.
    if (Ready())
        CooldownState = CooldownStates::Consuming;
}

void MCooldown::Stop() {
    if (CooldownState == CooldownStates::Consuming)
        CooldownState = CooldownStates::PauseOnEmpty;
}

void MCooldown::Update() {
    if (Unlimited)
        return;
    switch (CooldownState) {
    case CooldownStates::Consuming:
        CurrentDurationLeft -= engine::Time::DeltaTime();
        if (CurrentDurationLeft <= 0) {
            // A long frame can overshoot, say 0.01 - 0.02, so the level is set to exactly 0.
            CurrentDurationLeft = 0;
            _emptyReachedTimestamp = engine::Time::TimeSinceStart();
            CooldownState = CooldownStates::PauseOnEmpty;
        }
        break;
    case CooldownStates::PauseOnEmpty:
        if (engine::Time::TimeSinceStart() - _emptyReachedTimestamp >= PauseOnEmptyDuration)
            CooldownState = CooldownStates::Refilling;
        break;
    case CooldownStates::Refilling:
        CurrentDurationLeft += RefillDuration * engine::Time::DeltaTime() / RefillDuration;
        if (CurrentDurationLeft >= RefillDuration) {
            CooldownState = CooldownStates::Idle;
            CurrentDurationLeft = ConsumptionDuration;
        }
        break;
    case CooldownStates::Idle:
        break;
    }
}

} // namespace Tessal
