// Base of money displays: plays its feedback at every money change (IdleEvents::Meta::OnCoinsChanged, while
// enabled). A subclass extends CoinsChanged; the event calls the subclass's override. Nothing happens on
// enable: the display changes at the next money change.
#pragma once

#include "engine/core/Component.h"
#include "engine/feedback/FeedbackPlayer.h"

class BNUI_BaseCoinCounter : public engine::Component {
public:
    template <class Visitor>
    void Reflect(Visitor& v) {
        v("fb_CoinChange", fb_CoinChange);
    }

protected:
    BNUI_BaseCoinCounter() = default;

    /// Plays fb_CoinChange; an override that wants the feedback calls this.
    virtual void CoinsChanged();

    void OnEnable() override;
    void OnDisable() override;

private:
    /// What the event calls: CoinsChanged through the virtual table, unless this counter was destroyed
    /// earlier in the frame of a raise under way.
    void CoinsChangedIfAlive();

    engine::Ref<engine::FeedbackPlayer> fb_CoinChange;
};
