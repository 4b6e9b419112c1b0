#include "game/shop/Shop.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "game/crowd/Crowd.h"
#include "game/crowd/Destroyer.h"
#include "game/floating_text/InteractivityManager_UI.h"
#include "game/idle_kit/BMeta_LargeNumberWrapper.h"
#include "game/idle_kit/IdleEvents.h"
#include "game/shop/SaturatingAdd.h"
#include "game/startup/GameEnvironment.h"

#include <algorithm>
#include <memory>
#include <string>

using Brennow::Meta::BMeta_LargeNumberWrapper;

namespace {

constexpr float MinPayWait = 0.5f;
constexpr float MaxPayWait = 1.2f;
constexpr int RewardTextPreset = 0;

/// Steps 1 to 3 of a money change: what reaches GameData, with or without a shop to show it.
void ApplyToGameData(std::int32_t amount) {
    GameEnvironment::Data.CurrentMoney = SaturatingAdd(GameEnvironment::Data.CurrentMoney, amount);
    if (IdleEvents::Meta::OnCoinsChanged.HasSubscribers())
        IdleEvents::Meta::OnCoinsChanged.Raise();
    // Spending never lowers the lifetime income.
    if (amount >= 1)
        GameEnvironment::Data.TotalMoney = SaturatingAdd(GameEnvironment::Data.TotalMoney, amount);
}

} // namespace

void Shop::Awake() {
    // Reported once here; the steps that would need the missing data are skipped when they come.
    const engine::Scene* scene = GetGameObject().GetScene();
    const std::string where =
        "Shop on '" + Name() + "' in scene '" + (scene != nullptr ? scene->Name() : std::string()) + "': ";
    if (Paths.empty())
        engine::Log::Error(where + "Paths is empty; shoppers walk no path and never come back to pay");
    if (ItemsToPick.empty())
        engine::Log::Error(where + "ItemsToPick is empty; paying customers leave with no item");
    if (MinMoneyReward >= MaxMoneyReward)
        engine::Log::Error(where + "MinMoneyReward (" + std::to_string(MinMoneyReward) +
                           ") is not below MaxMoneyReward (" + std::to_string(MaxMoneyReward) +
                           "); every reward is MinMoneyReward");
}

void Shop::OnEnable() {
    IdleEvents::Meta::OnCoinsPicked.Subscribe(this, &Shop::UpdateMoney);
    Destroyer::OnCrowdDestroyed.Subscribe(this, &Shop::TryToRemove);
    _enabledShops.push_back(this);
}

void Shop::OnDisable() {
    std::erase(_enabledShops, this); // first: nothing below may leave it listed
    IdleEvents::Meta::OnCoinsPicked.Unsubscribe(this, &Shop::UpdateMoney);
    Destroyer::OnCrowdDestroyed.Unsubscribe(this, &Shop::TryToRemove);
}

void Shop::Start() {
    ShowMoney();
    Buttons->SetActive(ShowButtons && GameEnvironment::Data.TotalMoney > ButtonsThreshold);
}

void Shop::ShowMoney() {
    MoneyText->SetText(BMeta_LargeNumberWrapper::WrapToCurrency(GameEnvironment::Data.CurrentMoney));
}

void Shop::ShowMoneyOnEnabledShops() {
    // A shop going with its scene may still be listed until the end of the frame: its label goes too.
    for (std::size_t i = 0; i < _enabledShops.size(); ++i)
        if (Shop* shop = _enabledShops[i]; !shop->IsDestroyed())
            shop->ShowMoney();
}

void Shop::OnTriggerEnter(engine::Collider& other) {
    // Only a customer whose collider sits on its own object.
    Crowd* crowd = other.GetComponent<Crowd>();
    if (crowd == nullptr)
        return;
    switch (crowd->State()) {
    case CrowdState::Shopping:
        CrowdPickItem(*crowd);
        break;
    case CrowdState::Idle:
        if (OnCrowdShopping.HasSubscribers())
            OnCrowdShopping.Raise(*crowd);
        crowd->SetState(CrowdState::Shopping);
        if (!Paths.empty())
            crowd->DoPath(
                Paths[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(Paths.size())))]);
        break;
    case CrowdState::Exiting:
        break;
    }
}

void Shop::CrowdPickItem(Crowd& crowd) {
    if (HasBought(crowd))
        return; // one payment per life
    _crowdsThatBought.emplace_back(crowd);
    PaidVisit(engine::Ref<Crowd>(crowd));
}

engine::Task Shop::PaidVisit(engine::Ref<Crowd> crowd) {
    // Nothing cancels the wait: the visit outlives a destroyed shop, whose storage it keeps readable.
    const std::shared_ptr<Shop> self = KeepAlive(this);
    const std::uint32_t life = crowd->Life();
    co_await engine::Delay(engine::Random::Range(MinPayWait, MaxPayWait));

    // Equal or reversed bounds give MinMoneyReward.
    const std::int32_t reward = engine::Random::Range(self->MinMoneyReward, self->MaxMoneyReward);
    if (self->IsDestroyed()) {
        // The level has changed: the money still counts, and nothing of the old scene is touched. The new
        // level's label wrote the money when its shop started, before this reward: it shows it now.
        ApplyToGameData(reward);
        ShowMoneyOnEnabledShops();
        co_return;
    }
    self->UpdateMoney(reward);
    InteractivityManager_UI::imui->PlayCanvas_SpawnBigText(
        RewardTextPreset, "<size=150%>+" + std::to_string(reward) + "$</size>");
    self->ItemBoughtFeedback->Play();

    // A customer that has left the level, or was handed out again by the pool, has nothing more coming:
    // the item and the Exiting state belong to the life that paid.
    Crowd* customer = crowd.Get();
    if (customer == nullptr || customer->Life() != life)
        co_return;
    if (!self->ItemsToPick.empty()) {
        const auto index =
            static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(self->ItemsToPick.size())));
        const engine::TemplateRef<>& item = self->ItemsToPick[index];
        engine::GameObject& instance = engine::Instantiate(item, self->GetTransform().Position(),
                                                           engine::Quaternion::Euler(item->Root().Rotation));
        customer->PickItem(instance);
    }
    customer->SetState(CrowdState::Exiting);
}

void Shop::TryToRemove(Crowd& obj) {
    const auto it = std::ranges::find_if(_crowdsThatBought, [&](const auto& c) { return c.Get() == &obj; });
    if (it != _crowdsThatBought.end())
        _crowdsThatBought.erase(it);
}

bool Shop::HasBought(const Crowd& crowd) const {
    return std::ranges::any_of(_crowdsThatBought, [&](const auto& c) { return c.Get() == &crowd; });
}

void Shop::UpdateMoney(std::int32_t amount) {
    ApplyToGameData(amount);
    // The panel only ever opens here; whatever its parents do, its own flag decides.
    engine::GameObject& panel = *Buttons;
    if (!panel.ActiveSelf())
        panel.SetActive(GameEnvironment::Data.TotalMoney > ButtonsThreshold);
    ChangeMoneyFeedback->Play();
    ShowMoney();
}
