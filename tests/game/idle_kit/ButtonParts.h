// The parts an upgrade button's base reads, as the tests build them on a button object: the click target and
// the background on the object itself, then the children Icon, Price, Level, Shiny, Effects and Indicator.
#pragma once

#include "game/idle_kit/BNUI_BaseIncrementalButton.h"

#include "engine/core/GameObject.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/startup/FieldSetter.h"

struct BaseButtonParts {
    engine::Button* Click = nullptr;
    engine::Image* Background = nullptr;
    engine::Image* Icon = nullptr;
    engine::Text* Price = nullptr;
    engine::Text* LevelLabel = nullptr;
    engine::GameObject* Shiny = nullptr;
    engine::GameObject* Effects = nullptr;
    engine::GameObject* Indicator = nullptr;
};

/// Adds the parts to `root`, in the order above.
inline BaseButtonParts AddBaseButtonParts(engine::GameObject& root) {
    using namespace engine;
    const auto child = [&](const char* name) -> GameObject& {
        return GameObject::Create(name, &root.GetTransform());
    };
    BaseButtonParts parts;
    parts.Click = &root.AddComponent<Button>();
    parts.Background = &root.AddComponent<Image>();
    parts.Icon = &child("Icon").AddComponent<Image>();
    parts.Price = &child("Price").AddComponent<Text>();
    parts.LevelLabel = &child("Level").AddComponent<Text>();
    parts.Shiny = &child("Shiny");
    parts.Effects = &child("Effects");
    parts.Indicator = &child("Indicator");
    return parts;
}

/// Points the base's fields at the parts and at the two feedback players.
inline void SetBaseButtonFields(BNUI_BaseIncrementalButton& button, const BaseButtonParts& parts,
                                engine::FeedbackPlayer& success, engine::FeedbackPlayer& fail) {
    using namespace engine;
    SetField(button, "buyButton", Ref<Button>(parts.Click));
    SetField(button, "backgroundImage", Ref<Image>(parts.Background));
    SetField(button, "mainImage", Ref<Image>(parts.Icon));
    SetField(button, "levelCounter", Ref<Text>(parts.LevelLabel));
    SetField(button, "coinCostCounter", Ref<Text>(parts.Price));
    SetField(button, "shinyButton", Ref<GameObject>(parts.Shiny));
    SetField(button, "shinyEffects", Ref<GameObject>(parts.Effects));
    SetField(button, "buyIndicator", Ref<GameObject>(parts.Indicator));
    SetField(button, "fb_OnButtonSuccess", Ref<FeedbackPlayer>(success));
    SetField(button, "fb_OnButtonFail", Ref<FeedbackPlayer>(fail));
}
