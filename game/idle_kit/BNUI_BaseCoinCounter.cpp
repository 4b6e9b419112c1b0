/*
 * Subscribes a private handler on enable and removes the same one on disable; the handler forwards
 * each money change to the virtual CoinsChanged.
 */
#include "game/idle_kit/BNUI_BaseCoinCounter.h"

#include "game/idle_kit/IdleEvents.h"

void BNUI_BaseCoinCounter::CoinsChanged() {
    fb_CoinChange->Play();
}

void BNUI_BaseCoinCounter::OnEnable() {
    IdleEvents::Meta::OnCoinsChanged.Subscribe(this, &BNUI_BaseCoinCounter::CoinsChangedIfAlive);
}

void BNUI_BaseCoinCounter::OnDisable() {
    IdleEvents::Meta::OnCoinsChanged.Unsubscribe(this, &BNUI_BaseCoinCounter::CoinsChangedIfAlive);
}

void BNUI_BaseCoinCounter::CoinsChangedIfAlive() {
    if (!IsDestroyed())
        CoinsChanged();
}
