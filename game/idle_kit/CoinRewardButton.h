// A button that awards coins: each click announces Amount coins picked up on IdleEvents::Meta::OnCoinsPicked,
// for whatever keeps the money (the kit sample's coin store). Listens to its button while enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

#include <cstdint>

class CoinRewardButton : public engine::Component {
public:
    /// Announces Amount coins picked up, when anything listens.
    void Reward();

    /// The editor fields.
    template <class Visitor>
    void Reflect(Visitor& v) {
        v("RewardButton", RewardButton);
        v("Amount", Amount);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The clickable part.
    engine::Ref<engine::Button> RewardButton;
    /// The coins each click awards.
    std::int32_t Amount = 10;
};
