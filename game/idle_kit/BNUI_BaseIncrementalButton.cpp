#include "game/idle_kit/BNUI_BaseIncrementalButton.h"

#include "engine/core/Log.h"
#include "game/idle_kit/BMeta_LargeNumberWrapper.h"
#include "game/idle_kit/IdleEvents.h"

using Brennow::Meta::BMeta_LargeNumberWrapper;

void BNUI_BaseIncrementalButton::Awake() {
    _defaultColor = backgroundImage->GetColor();
    InitializeButton();
}

void BNUI_BaseIncrementalButton::InitializeButton() {
    buyButton->OnClick().Subscribe(this, &BNUI_BaseIncrementalButton::Button_OnClick);
    if (!UpgradeSO) {
        // Nothing to price or show: the refresh and the click skip this button too.
        engine::Log::Error(Name() + ": the upgrade button has no UpgradeSO; it stays blank");
        return;
    }
    mainImage->SetSprite(UpgradeSO->Sprite.Shared());
    backgroundImage->SetColor(UpgradeSO->ImageBackgroundColor);
    coinCostCounter->SetText(BMeta_LargeNumberWrapper::WrapToCurrency(UpgradeSO->cost_Base));
    UpdateButtonVisuals(); // the subclass's: the label shows the current price before the first refresh
}

void BNUI_BaseIncrementalButton::OnEnable() {
    IdleEvents::Meta::OnCoinsChanged.Subscribe(this, &BNUI_BaseIncrementalButton::TryEnable);
    TryEnable();
}

void BNUI_BaseIncrementalButton::OnDisable() {
    IdleEvents::Meta::OnCoinsChanged.Unsubscribe(this, &BNUI_BaseIncrementalButton::TryEnable);
}

void BNUI_BaseIncrementalButton::TryEnable() {
    // A raise under way still holds a button destroyed earlier in this frame: it is left alone.
    if (IsDestroyed() || !UpgradeSO)
        return;
    UpdateButtonVisuals();
    shinyEffects->SetActive(CanPurchase() && showShinyEffects);
    buyIndicator->SetActive(CanPurchase() && showBuyIndicator);
}

void BNUI_BaseIncrementalButton::UpdateButtonVisuals() {
    shinyButton->SetActive(useShinyButton);
    coinCostCounter->SetText(BMeta_LargeNumberWrapper::WrapToCurrency(CalculateCost()));
}

void BNUI_BaseIncrementalButton::Button_OnClick() {
    if (!UpgradeSO)
        return;
    if (CanPurchase())
        attempt_Successful();
    else
        attempt_failed();
}

void BNUI_BaseIncrementalButton::attempt_Successful() {
    fb_OnButtonSuccess->Play();
    Purchase();
}

void BNUI_BaseIncrementalButton::attempt_failed() {
    fb_OnButtonFail->Play();
}
