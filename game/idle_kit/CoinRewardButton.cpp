/*
 * Raises the pickup event from a UI click and changes no coin total itself; a subscriber has to
 * apply Amount, and without one nothing is raised.
 */
#include "game/idle_kit/CoinRewardButton.h"

#include "game/idle_kit/IdleEvents.h"

void CoinRewardButton::Reward() {
    if (IdleEvents::Meta::OnCoinsPicked.HasSubscribers())
        IdleEvents::Meta::OnCoinsPicked.Raise(Amount);
}

void CoinRewardButton::OnEnable() {
    RewardButton->OnClick().Subscribe(this, &CoinRewardButton::Reward);
}

void CoinRewardButton::OnDisable() {
    // A button destroyed first took its listeners with it.
    if (RewardButton)
        RewardButton->OnClick().Unsubscribe(this, &CoinRewardButton::Reward);
}
