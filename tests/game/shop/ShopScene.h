// The shop tests' world: the crowd tests' customers and floor, plus a shop with its trigger, two paths that
// leave the trigger and come back into it on their way to an exit, three item templates, the money label,
// the upgrade panel, a canvas with the floating-text manager, and builders for the game's upgrade buttons.
#pragma once

#include "tests/game/crowd/CrowdFixture.h"
#include "tests/game/idle_kit/ButtonParts.h"

#include "engine/feedback/FeedbackPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/serialization/AssetRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/crowd/Destroyer.h"
#include "game/floating_text/InteractivityManager_UI.h"
#include "game/floating_text/UI_ParticleSystem.h"
#include "game/idle_kit/IdleEvents.h"
#include "game/idle_kit/IncrementalUpgradeSO.h"
#include "game/shop/Shop.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace shoptest {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

/// Runs `Probe` at each play: lets a test look at the world at the moment a feedback plays.
class ProbeEffect : public engine::FeedbackEffectOf<ProbeEffect> {
public:
    explicit ProbeEffect(std::function<void()> probe) : _probe(std::move(probe)) {}
    void Play(const engine::FeedbackContext&) override { _probe(); }

private:
    std::function<void()> _probe;
};

/// A feedback player on a child of `parent` that counts its plays and runs `Also` at each.
struct CountingPlayer {
    engine::FeedbackPlayer* Player = nullptr;
    std::shared_ptr<int> Plays = std::make_shared<int>(0);
    std::shared_ptr<std::function<void()>> Also = std::make_shared<std::function<void()>>();

    CountingPlayer() = default;
    CountingPlayer(GameObject& parent, const std::string& name) {
        GameObject& object = GameObject::Create(name, &parent.GetTransform());
        Player = &object.AddComponent<engine::FeedbackPlayer>();
        Player->Effects.push_back(std::make_unique<ProbeEffect>([plays = Plays, also = Also] {
            ++*plays;
            if (*also)
                (*also)();
        }));
    }
};

/// Where the shop's pieces stand.
inline constexpr Vector3 ShopDoor{0, 0, 8};
inline constexpr Vector3 InsideLeft{-3, 0, 11};
inline constexpr Vector3 InsideRight{3, 0, 11};
inline constexpr Vector3 ExitPoint{0, 0, 16};

/// The shop's settings, applied before it is created.
struct ShopSettings {
    int MinMoneyReward = 5;
    int MaxMoneyReward = 15;
    bool ShowButtons = true;
    bool WithPaths = true;
    bool WithItems = true;
    bool WithExit = true;
};

class ShopTest : public crowdtest::CrowdTest {
protected:
    ShopTest() {
        ClearEvents();
        Files.Write("templates/FloatingText.json", R"({"Name": "FloatingText",
          "Components": [{"Type": "RectTransform"}, {"Type": "UI_ParticleSystem"}],
          "Children": [{"Name": "Text", "Components": [{"Type": "RectTransform"}, {"Type": "Text"}]}]})");
        for (const char* item : {"Box", "Ball", "Can"})
            Files.Write(std::string("templates/") + item + ".json",
                        std::string(R"({"Name": ")") + item + R"(", "Rotation": {"x": 0, "y": 45, "z": 0}})");
    }
    ~ShopTest() override { ClearEvents(); }

    static void ClearEvents() {
        IdleEvents::Meta::OnCoinsChanged.Clear();
        IdleEvents::Meta::OnCoinsPicked.Clear();
        Shop::OnCrowdShopping.Clear();
        Destroyer::OnCrowdDestroyed.Clear();
    }

    /// Builds, in the active scene: the canvas with the floating-text manager, the money label and the
    /// panel; the shop at the door with a 2 x 2 x 2 trigger; the paths (door, one side, door, exit); the
    /// exit trigger. The shop is created last, when `activate`.
    Shop& BuildShop(const ShopSettings& settings = {}, bool activate = true) {
        GameObject& canvasObject = GameObject::Create("Canvas");
        canvasObject.SetActive(false);
        CanvasComponent = &canvasObject.AddComponent<engine::Canvas>();
        CanvasComponent->SetReferenceResolution({540, 960});
        GameObject& title = GameObject::Create("TitlePos", &canvasObject.GetTransform());
        auto& titleRect = title.AddComponent<engine::RectTransform>();
        Manager = &canvasObject.AddComponent<InteractivityManager_UI>();
        SetField(
            *Manager, "textParticleSystemTemplate",
            engine::TemplateRef<UI_ParticleSystem>(engine::Content::Current().FindTemplate("FloatingText")));
        SetField(*Manager, "CanvasTitlePos", Ref<engine::RectTransform>(titleRect));
        SetField(*Manager, "canvas", Ref<engine::Canvas>(CanvasComponent));
        AnimationPreset preset;
        Manager->AnimationPresets = {preset, preset};
        GameObject& moneyArea = GameObject::Create("MoneyArea", &canvasObject.GetTransform());
        Money = &GameObject::Create("Money", &moneyArea.GetTransform()).AddComponent<engine::Text>();
        Money->SetText("stale");
        GameObject& upgradeArea = GameObject::Create("UpgradeArea", &canvasObject.GetTransform());
        Panel = &GameObject::Create("Buttons", &upgradeArea.GetTransform());
        canvasObject.SetActive(true);

        if (settings.WithExit)
            MakeExit(ExitPoint + Vector3{0, 1, 0}, {2, 2, 2});

        GameObject& shopObject = GameObject::Create("Shop");
        shopObject.SetActive(false);
        shopObject.GetTransform().SetPosition(ShopDoor + Vector3{0, 1, 0});
        auto& trigger = shopObject.AddComponent<engine::BoxCollider>();
        trigger.IsTrigger = true;
        trigger.Size = {2, 2, 2};
        ItemBought = CountingPlayer(shopObject, "ItemBought");
        MoneyChanged = CountingPlayer(shopObject, "MoneyChanged");
        Shop& shop = shopObject.AddComponent<Shop>();
        std::vector<Path> paths;
        if (settings.WithPaths)
            for (Vector3 side : {InsideLeft, InsideRight}) {
                Path path;
                for (Vector3 at : {side, ShopDoor, ExitPoint}) {
                    GameObject& point = GameObject::Create("Waypoint", &shopObject.GetTransform());
                    point.GetTransform().SetPosition(at);
                    path.Points.emplace_back(point.GetTransform());
                }
                paths.push_back(std::move(path));
            }
        SetField(shop, "Paths", paths);
        SetField(shop, "ItemBoughtFeedback", Ref<engine::FeedbackPlayer>(ItemBought.Player));
        SetField(shop, "ChangeMoneyFeedback", Ref<engine::FeedbackPlayer>(MoneyChanged.Player));
        SetField(shop, "MoneyText", Ref<engine::Text>(Money));
        SetField(shop, "MinMoneyReward", settings.MinMoneyReward);
        SetField(shop, "MaxMoneyReward", settings.MaxMoneyReward);
        SetField(shop, "Buttons", Ref<GameObject>(Panel));
        SetField(shop, "ShowButtons", settings.ShowButtons);
        if (settings.WithItems)
            for (const char* item : {"Box", "Ball", "Can"})
                shop.ItemsToPick.emplace_back(engine::Content::Current().FindTemplate(item));
        ShopComponent = &shop;
        if (activate)
            shopObject.SetActive(true);
        return shop;
    }

    /// A level holding the shop (and whatever `more` adds), loaded and stepped one frame (the shop has
    /// started).
    Shop& ShopLevel(const ShopSettings& settings = {}, const std::function<void()>& more = {}) {
        Level([&] {
            BuildShop(settings);
            if (more)
                more();
        });
        StepFrames(1);
        return *ShopComponent;
    }

    /// A pooled customer that has started shopping, standing just outside the trigger.
    Crowd& Shopper(Vector3 at = ShopDoor + Vector3{0, 0, -4}) {
        Crowd& c = Spawn(at);
        c.SetState(CrowdState::Shopping);
        return c;
    }
    /// Puts `c` inside the shop's trigger; the contact comes with the next physics step.
    static void IntoTrigger(Crowd& c) { c.GetTransform().SetPosition(ShopDoor); }
    static void OutOfTrigger(Crowd& c) { c.GetTransform().SetPosition(ShopDoor + Vector3{0, 0, -4}); }

    /// The floating texts on the canvas, in sibling order.
    std::vector<std::string> FloatingTexts() const {
        std::vector<std::string> texts;
        for (UI_ParticleSystem* item :
             CanvasComponent->GetGameObject().GetComponentsInChildren<UI_ParticleSystem>())
            texts.push_back(item->GetComponentInChildren<engine::Text>(true)->GetText());
        return texts;
    }
    /// The item `c` carries: its first child that is not part of the customer template.
    static GameObject* Carried(const Crowd& c) {
        for (const auto& child : c.GetGameObject().Children())
            if (child->Name() != "Model" && child->Name() != "PickPoint" && !child->IsDestroyed())
                return child.get();
        return nullptr;
    }

    engine::Canvas* CanvasComponent = nullptr;
    InteractivityManager_UI* Manager = nullptr;
    engine::Text* Money = nullptr;
    GameObject* Panel = nullptr;
    Shop* ShopComponent = nullptr;
    CountingPlayer ItemBought;
    CountingPlayer MoneyChanged;
};

/// An upgrade definition: price cost_Base * multiplier^level.
inline std::shared_ptr<IncrementalUpgradeSO> Upgrade(int costBase, float multiplier, int maxLevel) {
    auto upgrade = std::make_shared<IncrementalUpgradeSO>();
    upgrade->ImageBackgroundColor = {0.2f, 0.6f, 0.9f, 1};
    upgrade->cost_Base = costBase;
    upgrade->cost_Multiplier = multiplier;
    upgrade->MaxLevel = maxLevel;
    return upgrade;
}

/// The parts of one upgrade button.
template <class T>
struct UpgradeButton {
    GameObject* Root = nullptr;
    T* Component = nullptr;
    engine::Image* Background = nullptr;
    engine::Text* Price = nullptr;
    engine::Text* LevelLabel = nullptr;
    GameObject* Shiny = nullptr;
    GameObject* Effects = nullptr;
    GameObject* Indicator = nullptr;
    CountingPlayer Success;
    CountingPlayer Fail;

    /// A click, as the button's own listener receives it.
    void Click() const { Component->Button_OnClick(); }
    bool Tinted() const { return Background->GetColor() == engine::Color{0.5f, 0.5f, 0.5f, 1}; }
};

/// Builds a button of type T under `parent` (its set-up runs there and then when `parent` is active).
template <class T>
UpgradeButton<T> MakeUpgradeButton(const std::string& name, std::shared_ptr<IncrementalUpgradeSO> upgrade,
                                   GameObject* parent) {
    using namespace engine;
    UpgradeButton<T> parts;
    GameObject& root = GameObject::Create(name, parent != nullptr ? &parent->GetTransform() : nullptr);
    const bool wasActive = root.ActiveSelf();
    root.SetActive(false);
    parts.Root = &root;
    const BaseButtonParts base = AddBaseButtonParts(root);
    parts.Background = base.Background;
    parts.Background->SetColor({1, 1, 1, 1});
    parts.Price = base.Price;
    parts.LevelLabel = base.LevelLabel;
    parts.Shiny = base.Shiny;
    parts.Effects = base.Effects;
    parts.Indicator = base.Indicator;
    parts.Success = CountingPlayer(root, "Success");
    parts.Fail = CountingPlayer(root, "Fail");
    T& button = root.AddComponent<T>();
    parts.Component = &button;
    SetBaseButtonFields(button, base, *parts.Success.Player, *parts.Fail.Player);
    SetField(button, "UpgradeSO", AssetRef<IncrementalUpgradeSO>(std::move(upgrade), "Upgrade_" + name));
    if (wasActive)
        root.SetActive(true);
    return parts;
}

} // namespace shoptest
