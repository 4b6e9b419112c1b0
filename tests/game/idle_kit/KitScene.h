// Scene pieces for the idle-kit tests: a test upgrade button with every part the base needs, a wallet that
// applies OnCoinsPicked and raises OnCoinsChanged, and a feedback effect that writes its plays to a journal.
#pragma once

#include "game/idle_kit/BNUI_BaseCoinCounter.h"
#include "game/idle_kit/BNUI_BaseIncrementalButton.h"
#include "game/idle_kit/IdleEvents.h"

#include "engine/core/GameObject.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/idle_kit/ButtonParts.h"
#include "tests/game/startup/FieldSetter.h"

#include <memory>
#include <string>
#include <vector>

using Journal = std::vector<std::string>;

/// Writes `Entry` to the journal at each play.
class JournalEffect : public engine::FeedbackEffectOf<JournalEffect> {
public:
    JournalEffect(Journal* journal, std::string entry) : _journal(journal), _entry(std::move(entry)) {}
    void Play(const engine::FeedbackContext&) override { _journal->push_back(_entry); }

private:
    Journal* _journal;
    std::string _entry;
};

/// The money keeper of the tests: applies each delta, then announces the change.
struct Wallet {
    static inline int Money = 0;
    static void Apply(std::int32_t amount) {
        Money += amount;
        if (IdleEvents::Meta::OnCoinsChanged.HasSubscribers())
            IdleEvents::Meta::OnCoinsChanged.Raise();
    }
};

/// An upgrade button priced by its own level against the wallet.
class TestButton : public BNUI_BaseIncrementalButton {
public:
    int Level = 1;
    Journal* Log = nullptr;
    int CanPurchaseCalls = 0;
    /// The price label as the first OnEnable found it, before the base's refresh.
    std::string LabelAtFirstEnable;
    engine::Ref<engine::Text> PriceLabel;

    engine::Color DefaultColor() const { return _defaultColor; }

protected:
    void UpdateButtonVisuals() override {
        BNUI_BaseIncrementalButton::UpdateButtonVisuals();
        Write("visuals " + std::to_string(Level));
        levelCounter->SetText("Lvl " + std::to_string(Level));
    }
    std::int32_t CalculateCost() override { return UpgradeSO->CalculateCost(Level); }
    bool CanPurchase() override {
        ++CanPurchaseCalls;
        return Wallet::Money >= CalculateCost();
    }
    void Purchase() override {
        Write("purchase");
        const std::int32_t price = CalculateCost();
        if (IdleEvents::Meta::OnCoinsPicked.HasSubscribers())
            IdleEvents::Meta::OnCoinsPicked.Raise(-price);
        ++Level;
        UpdateButtonVisuals();
    }
    void OnEnable() override {
        if (!_enabledOnce && PriceLabel)
            LabelAtFirstEnable = PriceLabel->GetText();
        _enabledOnce = true;
        Write("enable");
        BNUI_BaseIncrementalButton::OnEnable();
    }

private:
    void Write(const std::string& entry) {
        if (Log != nullptr)
            Log->push_back(GetGameObject().Name() + ": " + entry);
    }
    bool _enabledOnce = false;
};

/// The parts of one test button.
struct ButtonParts : BaseButtonParts {
    engine::GameObject* Root = nullptr;
    TestButton* Component = nullptr;
};

inline engine::FeedbackPlayer& JournalPlayer(engine::GameObject& parent, const std::string& name,
                                             Journal* journal) {
    auto& object = engine::GameObject::Create(name, &parent.GetTransform());
    auto& player = object.AddComponent<engine::FeedbackPlayer>();
    player.Effects.push_back(std::make_unique<JournalEffect>(journal, name));
    return player;
}

/// Builds a button named `name` in the active scene. Its set-up runs at `activate` (or later, when the
/// caller activates Root). `configure` may change the fields before the set-up.
template <class Configure>
ButtonParts MakeButton(const std::string& name, std::shared_ptr<IncrementalUpgradeSO> upgrade,
                       Journal* journal, Configure&& configure, bool activate = true) {
    using namespace engine;
    ButtonParts parts;
    GameObject& root = GameObject::Create(name);
    root.SetActive(false);
    parts.Root = &root;
    static_cast<BaseButtonParts&>(parts) = AddBaseButtonParts(root);
    parts.Background->SetColor({0.9f, 0.8f, 0.1f, 1});
    FeedbackPlayer& success = JournalPlayer(root, "success", journal);
    FeedbackPlayer& fail = JournalPlayer(root, "fail", journal);

    TestButton& button = root.AddComponent<TestButton>();
    parts.Component = &button;
    button.Log = journal;
    button.PriceLabel = *parts.Price;
    SetBaseButtonFields(button, parts, success, fail);
    if (upgrade)
        SetField(button, "UpgradeSO", AssetRef<IncrementalUpgradeSO>(std::move(upgrade), "Upgrade_Test"));
    configure(button);
    if (activate)
        root.SetActive(true);
    return parts;
}

inline ButtonParts MakeButton(const std::string& name, std::shared_ptr<IncrementalUpgradeSO> upgrade,
                              Journal* journal) {
    return MakeButton(name, std::move(upgrade), journal, [](TestButton&) {});
}

/// A coin counter whose override writes to the journal, then plays the base's feedback.
class TestCounter : public BNUI_BaseCoinCounter {
public:
    Journal* Log = nullptr;

protected:
    void CoinsChanged() override {
        Log->push_back(GetGameObject().Name() + ": coins changed");
        BNUI_BaseCoinCounter::CoinsChanged();
    }
};
