/*
 * Follows the tutorial group from set-up to its end: Awake collects the customers into _crowds,
 * each departure announced by Destroyer shrinks that list, and reaching the threshold sets the
 * saved flag and calls OnBoardingDone. Start takes the same exit at once when the flag is already
 * set, so both routes hand over to the wave manager in one place.
 */
#include "game/shop/OnBoarding.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "game/crowd/Crowd.h"
#include "game/crowd/Destroyer.h"
#include "game/startup/GameEnvironment.h"

#include <algorithm>
#include <cmath>

namespace {

/// Degrees to radians, in single precision.
constexpr float DegreesToRadians = 0.017453292f;
/// The group size at which a leaving customer ends the onboarding.
constexpr std::size_t GroupLeftToEnd = 5;

constexpr float IconPulseScale = 1.2f;
constexpr float IconPulseSeconds = 1;
constexpr float PanelShownSeconds = 7;
constexpr float PanelShrinkSeconds = 0.5f;

/// A turn about the vertical axis by `radians`.
engine::Quaternion Heading(float radians) {
    // A quaternion stores half the angle: a 90 degree turn gives about {0, 0.707, 0, 0.707}.
    return {0, std::sin(radians / 2), 0, std::cos(radians / 2)};
}

} // namespace

void OnBoarding::Awake() {
    _crowds.clear();
    for (Crowd* crowd : CrowdsTransform->GetGameObject().GetComponentsInChildren<Crowd>())
        _crowds.emplace_back(crowd);
    for (const auto& crowd : _crowds) {
        // The upper bound is excluded, so headings are whole degrees from 0 to 359.
        const int degrees = engine::Random::Range(0, 360);
        crowd->GetTransform().SetRotation(Heading(static_cast<float>(degrees) * DegreesToRadians));
    }
}

void OnBoarding::OnEnable() {
    Destroyer::OnCrowdDestroyed.Subscribe(this, &OnBoarding::TryRemoveCrowd);
}

void OnBoarding::OnDisable() {
    Destroyer::OnCrowdDestroyed.Unsubscribe(this, &OnBoarding::TryRemoveCrowd);
}

void OnBoarding::Start() {
    if (GameEnvironment::Data.OnBoardingDone) {
        CrowdsTransform->GetGameObject().SetActive(false);
        OnBoardingDone();
    }
    engine::Tweens::Scale(*Icon, IconPulseScale, IconPulseSeconds)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine);
    // The shrink begins at 7 s and lasts 0.5 s, so the panel is gone at 7.5 s.
    engine::Tweens::Sequence().Insert(
        PanelShownSeconds,
        engine::Tweens::Scale(*Panel, 0.0f, PanelShrinkSeconds).SetEase(engine::Ease::InBack));
}

void OnBoarding::TryRemoveCrowd(Crowd& toRemove) {
    // Customers brought by cars never count.
    const auto it = std::ranges::find_if(_crowds, [&](const auto& c) { return c.Get() == &toRemove; });
    if (it == _crowds.end())
        return;
    _crowds.erase(it);
    // Checked after the erase: from a group of seven, the first departure leaves six and changes
    // nothing, the second leaves five and ends the onboarding.
    if (_crowds.size() <= GroupLeftToEnd) {
        GameEnvironment::Data.OnBoardingDone = true;
        OnBoardingDone();
    }
}

void OnBoarding::OnBoardingDone() {
    CrowdSpawnerManager->GetGameObject().SetActive(true);
    // Disabling also unsubscribes through OnDisable, so later departures no longer count.
    SetEnabled(false);
}
