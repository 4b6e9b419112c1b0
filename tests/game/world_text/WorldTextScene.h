// Scene pieces for the world-text tests: a main camera, two feedback players whose lists record each play,
// an anchor, and an InteractivityManager on a "Canvas" object pointed at them.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FloatingTextEffect.h"
#include "engine/render/Camera.h"
#include "game/floating_text/InteractivityManager.h"
#include "tests/game/startup/FieldSetter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// One play of a feedback list: where, how strongly, and the text its first floating-text effect held.
struct PlayRecord {
    engine::Vector3 Position;
    float Intensity;
    std::string Text;
};

/// Records the plays of the list it is in.
class PlayRecorder : public engine::FeedbackEffectOf<PlayRecorder> {
public:
    explicit PlayRecorder(std::vector<PlayRecord>* plays) : _plays(plays) {}
    void Play(const engine::FeedbackContext& context) override {
        auto* text = context.Player.GetEffect<engine::FloatingTextEffect>();
        _plays->push_back({context.Position, context.Intensity, text != nullptr ? text->Text : "(none)"});
    }

private:
    std::vector<PlayRecord>* _plays;
};

struct WorldTextScene {
    /// Where the main camera stands (looking along +z).
    static constexpr engine::Vector3 CameraPosition{2, 3, -10};

    InteractivityManager* Manager = nullptr;
    engine::FeedbackPlayer* Small = nullptr;
    engine::FeedbackPlayer* Big = nullptr;
    engine::Transform* Anchor = nullptr;
    engine::Camera* MainCamera = nullptr;
    std::vector<PlayRecord> SmallPlays;
    std::vector<PlayRecord> BigPlays;

    /// A floating-text effect that shows its text exactly at the play's position (or its target's) and
    /// stays there for a second.
    static std::unique_ptr<engine::FloatingTextEffect> StillText() {
        auto effect = std::make_unique<engine::FloatingTextEffect>();
        effect->Offset = {};
        effect->RiseDistance = 0;
        effect->Duration = 1;
        return effect;
    }

    /// Builds the pieces; call inside a scene builder. The recorders come last in each list.
    void Build(std::vector<std::string> randomTexts = {"Nice!", "Great!", "Wow!"}) {
        using engine::GameObject;
        GameObject& camera = GameObject::Create("Main Camera");
        camera.SetTag(engine::Camera::MainCameraTag);
        camera.GetTransform().SetPosition(CameraPosition);
        MainCamera = &camera.AddComponent<engine::Camera>();

        Small = &GameObject::Create("Small").AddComponent<engine::FeedbackPlayer>();
        Small->Effects.push_back(StillText());
        Small->Effects.push_back(std::make_unique<PlayRecorder>(&SmallPlays));
        Big = &GameObject::Create("Big").AddComponent<engine::FeedbackPlayer>();
        Big->Effects.push_back(StillText());
        Big->Effects.push_back(std::make_unique<PlayRecorder>(&BigPlays));
        Anchor = &GameObject::Create("BigTextPos").GetTransform();

        Manager = &AddManager("Canvas", randomTexts);
    }

    /// A manager on the players and the anchor, created once its fields are set; `before` adds what its
    /// object carries ahead of it.
    InteractivityManager& AddManager(const std::string& name, std::vector<std::string> randomTexts,
                                     const std::function<void(engine::GameObject&)>& before = {}) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.SetActive(false);
        if (before)
            before(object);
        auto& manager = object.AddComponent<InteractivityManager>();
        SetField(manager, "FB_SmallText", engine::Ref<engine::FeedbackPlayer>(Small));
        SetField(manager, "FB_BigText", engine::Ref<engine::FeedbackPlayer>(Big));
        SetField(manager, "BigTextPos", engine::Ref<engine::Transform>(Anchor));
        SetField(manager, "RandomTexts", std::move(randomTexts));
        object.SetActive(true);
        return manager;
    }

    engine::FloatingTextEffect& SmallText() const { return *Small->GetEffect<engine::FloatingTextEffect>(); }
    engine::FloatingTextEffect& BigText() const { return *Big->GetEffect<engine::FloatingTextEffect>(); }
};
