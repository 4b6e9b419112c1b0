// The shop on the level's shop object, which also carries the shop's trigger volume.
//
// An idle customer entering the volume is announced on OnCrowdShopping, becomes Shopping and walks one of
// Paths, chosen at random; the paths lead it into the volume again, where it pays: after 0.5 to 1.2 s a
// reward from MinMoneyReward (included) to MaxMoneyReward (excluded), shown as a floating text, and it
// leaves carrying one of ItemsToPick as an Exiting customer. A customer pays once per life.
//
// The shop is also the game's money keeper: every delta announced on IdleEvents::Meta::OnCoinsPicked (the
// upgrade buttons' payments) and every reward goes through UpdateMoney, which keeps GameData's money, raises
// IdleEvents::Meta::OnCoinsChanged, rewrites MoneyText and opens the upgrade panel (Buttons) once lifetime
// income passes 150. A level scene holds exactly one enabled shop.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Multicast.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/serialization/Template.h"
#include "engine/ui/Text.h"
#include "game/crowd/Path.h"

#include <cstdint>
#include <vector>

class Crowd;

class Shop : public engine::Component {
public:
    /// The items a shopper can buy.
    std::vector<engine::TemplateRef<>> ItemsToPick;

    /// Announces an idle customer that enters the shop, before it starts shopping.
    static inline engine::Multicast<Crowd&> OnCrowdShopping;

    /// The editor fields, in declaration order.
    template <class Visitor>
    void Reflect(Visitor& v) {
        v("Paths", Paths);
        v("ItemBoughtFeedback", ItemBoughtFeedback);
        v("ChangeMoneyFeedback", ChangeMoneyFeedback);
        v("MoneyText", MoneyText);
        v("MaxMoneyReward", MaxMoneyReward);
        v("MinMoneyReward", MinMoneyReward, {"MoneyReward"});
        v("Buttons", Buttons);
        v("ShowButtons", ShowButtons);
        v("ItemsToPick", ItemsToPick);
    }

protected:
    /// Reports the editor data that cannot work: an empty list, reward bounds that leave no range.
    void Awake() override;
    /// Listens to OnCoinsPicked, then to Destroyer::OnCrowdDestroyed.
    void OnEnable() override;
    void OnDisable() override;
    /// Shows the money, and the panel when ShowButtons allows it and lifetime income is above 150.
    void Start() override;
    /// The first contact of an idle customer makes it a shopper; the next one makes it pay.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    /// Lifetime income above which the upgrade panel shows.
    static constexpr std::int32_t ButtonsThreshold = 150;

    /// Applies one money delta: positive for income, negative for a purchase.
    void UpdateMoney(std::int32_t amount);
    /// Starts the paid visit of `crowd` and returns at once.
    void CrowdPickItem(Crowd& crowd);
    engine::Task PaidVisit(engine::Ref<Crowd> crowd);
    /// Forgets that a customer leaving the level has paid, so that its next life can pay again.
    void TryToRemove(Crowd& obj);
    bool HasBought(const Crowd& crowd) const;
    /// Writes GameData's current money on MoneyText.
    void ShowMoney();
    /// Shows the money on every enabled shop: a visit that outlived its shop has just paid.
    static void ShowMoneyOnEnabledShops();

    /// The routes through the shop; each new shopper walks one, chosen at random.
    std::vector<Path> Paths;
    /// Played once per payment.
    engine::Ref<engine::FeedbackPlayer> ItemBoughtFeedback;
    /// Played at every money change.
    engine::Ref<engine::FeedbackPlayer> ChangeMoneyFeedback;
    /// Shows the current money.
    engine::Ref<engine::Text> MoneyText;
    /// Upper bound of a reward, excluded.
    std::int32_t MaxMoneyReward = 0;
    /// Lower bound of a reward, included; older scenes store it as "MoneyReward".
    std::int32_t MinMoneyReward = 0;
    /// The upgrade panel.
    engine::Ref<engine::GameObject> Buttons;
    /// Whether the panel may show when the shop starts.
    bool ShowButtons = true;

    /// The customers whose paid visit has begun, until they leave the level.
    std::vector<engine::Ref<Crowd>> _crowdsThatBought;

    /// The enabled shops, from OnEnable to OnDisable.
    static inline std::vector<Shop*> _enabledShops;
};
