// A level for queueing and selection: a camera at chest height looking along +z (the screen's centre looks
// straight down the row of customers placed on the z axis), the crowd manager with four gathering points
// and its buy point far ahead, and the EffectsManager service with a recording feedback.
#pragma once

#include "tests/game/crowd/SpawnerScene.h"

#include "engine/feedback/ScalePunchEffect.h"
#include "engine/render/Camera.h"
#include "game/crowd/CrowdManager.h"
#include "game/crowd/CrowdSpawner.h"
#include "game/crowd/EffectsManager.h"

namespace crowdtest {

class SelectionTest : public CrowdTest {
public:
    static constexpr engine::Vector2 Centre{270, 480};
    inline static const Vector3 BuyPoint{8, 0, 15}; // off to the side of the row
    inline static const Vector3 Gathering[4] = {{-6, 0, -8}, {-2, 0, -8}, {2, 0, -8}, {6, 0, -8}};

    ~SelectionTest() override { CrowdManager::_crowdsSpawned.clear(); }

    /// The level, with `targets` gathering points and the EffectsManager unless `withEffects` is false.
    void Scene(int targets = 4, bool withEffects = true, const std::function<void()>& more = {}) {
        Level([=, this] {
            engine::GameObject& camera = engine::GameObject::Create("Main Camera");
            camera.SetTag(engine::Camera::MainCameraTag);
            camera.GetTransform().SetPosition({0, 1.5f, -6});
            camera.AddComponent<engine::Camera>();

            engine::GameObject& object = engine::GameObject::Create("Crowd Manager");
            Manager = &object.AddComponent<CrowdManager>();
            std::vector<engine::Ref<engine::Transform>> points;
            for (int i = 0; i < targets; ++i) {
                engine::GameObject& point = engine::GameObject::Create("Gathering", &object.GetTransform());
                point.GetTransform().SetPosition(Gathering[i]);
                points.emplace_back(point.GetTransform());
            }
            SetField(*Manager, "CrowdTargets", points);
            SetField(*Manager, "BuyTarget", BuyPoint);
            if (withEffects) {
                engine::GameObject& effects = engine::GameObject::Create("EffectsManager");
                auto& player = Recorder(effects, Selections);
                player.Effects.push_back(std::make_unique<engine::ScalePunchEffect>());
                SetField(effects.AddComponent<EffectsManager>(), "SelectedCrowd",
                         engine::Ref<engine::FeedbackPlayer>(player));
            }
            if (more)
                more();
        });
    }
    /// A customer from the pool, announced as a spawner does.
    Crowd& Announce(Vector3 at = {0, 0, -3}) {
        Crowd& c = Spawn(at);
        CrowdSpawner::OnCrowdSpawned.Raise(c);
        return c;
    }
    static bool Waiting(const Crowd& c) {
        return std::any_of(CrowdManager::_crowdsSpawned.begin(), CrowdManager::_crowdsSpawned.end(),
                           [&](const engine::Ref<Crowd>& r) { return r.Identity() == &c; });
    }

    CrowdManager* Manager = nullptr;
    std::shared_ptr<std::vector<float>> Selections = std::make_shared<std::vector<float>>();
};

} // namespace crowdtest
