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
#include "tests/game/idle_kit/ButtonParts.h"
#include "tests/game/startup/FieldSetter.h"

#include <memory>
#include <string>

/// The parts of one sample button.
template <class T>
struct SampleButton : BaseButtonParts {
    engine::GameObject* Root = nullptr;
    T* Component = nullptr;
};

inline std::shared_ptr<IncrementalUpgradeSO> MakeUpgrade(std::int32_t costBase, float costMultiplier) {
    auto upgrade = std::make_shared<IncrementalUpgradeSO>();
    upgrade->cost_Base = costBase;
    upgrade->cost_Multiplier = costMultiplier;
    upgrade->ImageBackgroundColor = {0.2f, 0.4f, 0.8f, 1};
    return upgrade;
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
    static_cast<BaseButtonParts&>(parts) = AddBaseButtonParts(root);
    FeedbackPlayer& success =
        GameObject::Create("Success", &root.GetTransform()).AddComponent<FeedbackPlayer>();
    FeedbackPlayer& fail = GameObject::Create("Fail", &root.GetTransform()).AddComponent<FeedbackPlayer>();

    T& button = root.AddComponent<T>();
    parts.Component = &button;
    SetBaseButtonFields(button, parts, success, fail);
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
