// A parking spot built in code, as the level's content places one: a car with bodies and a trail, a parking
// point, a drop point and two feedback players that record when they play.
#pragma once

#include "tests/game/crowd/CrowdFixture.h"

#include "engine/core/Time.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/crowd/CrowdSpawner.h"

#include <memory>
#include <vector>

namespace crowdtest {

/// Records the game time of each play.
class RecordingEffect : public engine::FeedbackEffectOf<RecordingEffect> {
public:
    explicit RecordingEffect(std::shared_ptr<std::vector<float>> plays) : _plays(std::move(plays)) {}
    void Play(const engine::FeedbackContext&) override { _plays->push_back(engine::Time::TimeSinceStart()); }

private:
    std::shared_ptr<std::vector<float>> _plays;
};

struct Spot {
    CrowdSpawner* Spawner = nullptr;
    engine::Transform* Car = nullptr;
    std::vector<engine::GameObject*> Bodies;
    engine::Transform* Parking = nullptr;
    engine::Transform* Drop = nullptr;
    engine::GameObject* Trail = nullptr;
    std::shared_ptr<std::vector<float>> Jumps = std::make_shared<std::vector<float>>();
    std::shared_ptr<std::vector<float>> Squashes = std::make_shared<std::vector<float>>();
};

inline engine::FeedbackPlayer& Recorder(engine::GameObject& on, std::shared_ptr<std::vector<float>> plays) {
    auto& player = on.AddComponent<engine::FeedbackPlayer>();
    player.Effects.push_back(std::make_unique<RecordingEffect>(std::move(plays)));
    return player;
}

/// A spot at `at` (the car waits 10 units out along -z and parks at `at`) under `parent`. The car lives
/// under the spot unless `carApart`. Build it inside a scene builder, which runs its Awake afterwards.
inline Spot MakeSpot(const engine::TemplateRef<Crowd>& customer, Vector3 at,
                     engine::Transform* parent = nullptr, int bodies = 2, bool carApart = false,
                     float timeToDisableTrail = 1.0f) {
    using engine::GameObject;
    using engine::Ref;
    Spot spot;
    GameObject& object = GameObject::Create("Spot", parent);
    object.GetTransform().SetPosition(at);
    GameObject& car = GameObject::Create("Car", carApart ? nullptr : &object.GetTransform());
    car.GetTransform().SetPosition(at + Vector3{0, 0, -10});
    spot.Car = &car.GetTransform();
    std::vector<Ref<GameObject>> models;
    for (int i = 0; i < bodies; ++i) {
        GameObject& body = GameObject::Create("Body", spot.Car);
        spot.Bodies.push_back(&body);
        models.emplace_back(body);
    }
    spot.Trail = &GameObject::Create("Trail", spot.Car);
    spot.Parking = &GameObject::Create("Parking", &object.GetTransform()).GetTransform();
    spot.Parking->SetPosition(at);
    spot.Drop = &GameObject::Create("Drop", &object.GetTransform()).GetTransform();
    spot.Drop->SetPosition(at + Vector3{2, 0, 0});
    auto& jump = Recorder(GameObject::Create("Jump", spot.Car), spot.Jumps);
    auto& squash = Recorder(GameObject::Create("Squash", spot.Car), spot.Squashes);

    CrowdSpawner& spawner = object.AddComponent<CrowdSpawner>();
    SetField(spawner, "CarModels", models);
    SetField(spawner, "CrowdTemplate", customer);
    SetField(spawner, "Model", Ref<engine::Transform>(*spot.Car));
    SetField(spawner, "SpawnPosition", Ref<engine::Transform>(*spot.Drop));
    SetField(spawner, "TargetPosition", Ref<engine::Transform>(*spot.Parking));
    SetField(spawner, "JumpFeedback", Ref<engine::FeedbackPlayer>(jump));
    SetField(spawner, "SquashFeedback", Ref<engine::FeedbackPlayer>(squash));
    SetField(spawner, "Trail", Ref<GameObject>(*spot.Trail));
    SetField(spawner, "TimeToDisableTrail", timeToDisableTrail);
    spot.Spawner = &spawner;
    return spot;
}

} // namespace crowdtest
