// Scene pieces for the kit-sample tests: a sample button with every part its base needs, a counter with
// its label, and a coin store, all built in code.
#pragma once

#include "game/idle_kit/BasicIncrementalButton.h"
#include "game/idle_kit/BasicIncrementalButtonLogger.h"
#include "game/idle_kit/BasicIncrementalCounter.h"
#include "game/idle_kit/BasicIncrementalData.h"
#include "game/idle_kit/IdleEvents.h"
#include "game/idle_kit/IncrementalUpgradeSO.h"

#include "engine/core/GameObject.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/startup/FieldSetter.h"

#include <memory>
#include <string>

/// The parts of one sample button.
template <class T>
struct SampleButton {
    engine::GameObject* Root = nullptr;
    T* Component = nullptr;
    engine::Button* Click = nullptr;
    engine::Text* Price = nullptr;
    engine::Text* LevelLabel = nullptr;
    engine::GameObject* Effects = nullptr;
    engine::GameObject* Indicator = nullptr;
};

inline std::shared_ptr<IncrementalUpgradeSO> MakeUpgrade(std::int32_t costBase, float costMultiplier) {
    auto upgrade = std::make_shared<IncrementalUpgradeSO>();
    upgrade->cost_Base = costBase;
    upgrade->cost_Multiplier = costMultiplier;
    upgrade->ImageBackgroundColor = {0.2f, 0.4f, 0.8f, 1};
    return upgrade;
}

inline engine::GameObject& ChildOf(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.GetTransform());
}

/// Builds and activates a sample button of type T named `name`; `configure` may set fields first.
template <class T, class Configure>
SampleButton<T> MakeSampleButton(const std::string& name, std::shared_ptr<IncrementalUpgradeSO> upgrade,
                                 Configure&& configure) {
    using namespace engine;
    SampleButton<T> parts;
    GameObject& root = GameObject::Create(name);
    root.SetActive(false);
    parts.Root = &root;
    parts.Click = &root.AddComponent<Button>();
    Image& background = root.AddComponent<Image>();

    Image& icon = ChildOf(root, "Icon").AddComponent<Image>();
    parts.Price = &ChildOf(root, "Price").AddComponent<Text>();
    parts.LevelLabel = &ChildOf(root, "Level").AddComponent<Text>();
    GameObject& shiny = ChildOf(root, "Shiny");
    parts.Effects = &ChildOf(root, "Effects");
    parts.Indicator = &ChildOf(root, "Indicator");
    FeedbackPlayer& success = ChildOf(root, "Success").AddComponent<FeedbackPlayer>();
    FeedbackPlayer& fail = ChildOf(root, "Fail").AddComponent<FeedbackPlayer>();

    T& button = root.AddComponent<T>();
    parts.Component = &button;
    SetField(button, "buyButton", Ref<Button>(parts.Click));
    SetField(button, "backgroundImage", Ref<Image>(&background));
    SetField(button, "mainImage", Ref<Image>(&icon));
    SetField(button, "levelCounter", Ref<Text>(parts.LevelLabel));
    SetField(button, "coinCostCounter", Ref<Text>(parts.Price));
    SetField(button, "shinyButton", Ref<GameObject>(&shiny));
    SetField(button, "shinyEffects", Ref<GameObject>(parts.Effects));
    SetField(button, "buyIndicator", Ref<GameObject>(parts.Indicator));
    SetField(button, "fb_OnButtonSuccess", Ref<FeedbackPlayer>(success));
    SetField(button, "fb_OnButtonFail", Ref<FeedbackPlayer>(fail));
    SetField(button, "UpgradeSO", AssetRef<IncrementalUpgradeSO>(std::move(upgrade), "Upgrade_Sample"));
    configure(button);
    root.SetActive(true);
    return parts;
}

template <class T>
SampleButton<T> MakeSampleButton(const std::string& name, std::shared_ptr<IncrementalUpgradeSO> upgrade) {
    return MakeSampleButton<T>(name, std::move(upgrade), [](T&) {});
}

/// A counter on an object of its own, showing the store's coins on its label.
struct SampleCounter {
    BasicIncrementalCounter* Component = nullptr;
    engine::Text* Label = nullptr;
};

inline SampleCounter MakeSampleCounter() {
    using namespace engine;
    GameObject& root = GameObject::Create("Coins");
    root.SetActive(false);
    SampleCounter parts;
    parts.Label = &root.AddComponent<Text>();
    parts.Label->SetText("-");
    FeedbackPlayer& change = root.AddComponent<FeedbackPlayer>();
    parts.Component = &root.AddComponent<BasicIncrementalCounter>();
    SetField(*parts.Component, "fb_CoinChange", Ref<FeedbackPlayer>(change));
    SetField(*parts.Component, "CoinText", Ref<Text>(parts.Label));
    root.SetActive(true);
    return parts;
}
