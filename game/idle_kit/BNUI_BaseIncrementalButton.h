// Base of upgrade buttons. It dresses the button from its upgrade definition, keeps the price label, the
// shiny decorations and the buy indicator in step with the player's money (IdleEvents::Meta::OnCoinsChanged,
// while enabled), and turns a click into a purchase with the success feedback or into the fail feedback.
//
// A subclass supplies, in this order: UpdateButtonVisuals (calling this base first), CalculateCost (the
// price of the next purchase), CanPurchase (no side effects: a refresh asks twice, a click once) and
// Purchase (pays, raises its level, then calls UpdateButtonVisuals itself).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/math/Color.h"
#include "engine/serialization/AssetRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/idle_kit/IncrementalUpgradeSO.h"

#include <cstdint>

class BNUI_BaseIncrementalButton : public engine::Component {
public:
    /// The click listener added to buyButton at set-up: purchases when CanPurchase, else plays the fail
    /// feedback. Does nothing without an upgrade definition.
    void Button_OnClick();

    /// Shown while the upgrade is affordable and showBuyIndicator is set; subclasses set it too.
    engine::Ref<engine::GameObject> buyIndicator;

    /// The editor fields, in declaration order; a subclass's Reflect calls this first.
    template <class Visitor>
    void Reflect(Visitor& v) {
        v("buyButton", buyButton);
        v("backgroundImage", backgroundImage);
        v("mainImage", mainImage);
        v("levelCounter", levelCounter);
        v("coinCostCounter", coinCostCounter);
        v("shinyButton", shinyButton);
        v("shinyEffects", shinyEffects);
        v("buyIndicator", buyIndicator);
        v("fb_OnButtonSuccess", fb_OnButtonSuccess);
        v("fb_OnButtonFail", fb_OnButtonFail);
        v("UpgradeSO", UpgradeSO);
        v("useShinyButton", useShinyButton);
        v("showShinyEffects", showShinyEffects);
        v("showBuyIndicator", showBuyIndicator);
    }

protected:
    BNUI_BaseIncrementalButton() = default;

    /// Shows or hides shinyButton and writes the current price on the price label.
    virtual void UpdateButtonVisuals();
    /// The price of the next purchase.
    virtual std::int32_t CalculateCost() = 0;
    /// Whether the player can pay that price now.
    virtual bool CanPurchase() = 0;
    /// Performs one purchase.
    virtual void Purchase() = 0;

    /// Set-up: keeps the background's colour, then dresses the button from UpgradeSO.
    void Awake() override;
    /// Listens to money changes and refreshes at once.
    void OnEnable() override;
    void OnDisable() override;

    /// The button's background; subclasses tint it.
    engine::Ref<engine::Image> backgroundImage;
    /// The level label; only subclasses write it.
    engine::Ref<engine::Text> levelCounter;
    /// The upgrade definition.
    engine::AssetRef<IncrementalUpgradeSO> UpgradeSO;
    /// The background's colour as the template set it, before set-up repainted it.
    engine::Color _defaultColor{};

private:
    void InitializeButton();
    /// The refresh, on enable and at every money change.
    void TryEnable();
    void attempt_Successful();
    void attempt_failed();

    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Image> mainImage;
    engine::Ref<engine::Text> coinCostCounter;
    engine::Ref<engine::GameObject> shinyButton;
    engine::Ref<engine::GameObject> shinyEffects;
    engine::Ref<engine::FeedbackPlayer> fb_OnButtonSuccess;
    engine::Ref<engine::FeedbackPlayer> fb_OnButtonFail;
    bool useShinyButton = true;
    bool showShinyEffects = true;
    bool showBuyIndicator = true;
};
