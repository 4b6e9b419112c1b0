#include "game/crowd/Crowd.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/serialization/Reflection.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr engine::EnumName CrowdStateNames[] = {{"Idle", 0}, {"Shopping", 1}, {"Exiting", 2}};

// Above this speed the walk plays, and its playback speed is the speed times WalkPace.
constexpr float WalkingSpeed = 0.5f;
constexpr float WalkPace = 0.25f;
// Above this speed a customer takes precedence (a lower number) over slow and standing ones.
constexpr float HurryingSpeed = 2.0f;
constexpr int HurryingPriority = 49;
constexpr int StrollingPriority = 50;

} // namespace

std::span<const engine::EnumName> EnumNames(CrowdState) {
    return CrowdStateNames;
}

void Crowd::Awake() {
    _baseLayer = AnimationPlayer->Layer(0);
    _actionLayer = AnimationPlayer->Layer(1);
    _navMeshAgent = GetComponent<engine::NavMeshAgent>();
}

void Crowd::OnEnable() {
    ++_life;
    // The item of the previous life goes; the reference stays and reads as absent from now on.
    if (engine::GameObject* item = _currentObject.Get())
        engine::Object::Destroy(item);
    _state = CrowdState::Idle;
    engine::Transform& model = AnimationPlayer->GetTransform();
    model.SetLocalScale(engine::Vector3::Zero());
    engine::Tweens::Scale(model, engine::Vector3::One(), 0.5f).SetEase(engine::Ease::OutBack);
    SetLook(Default);
    for (const auto& arm : Arms)
        arm->SetLocalScale(engine::Vector3::One());
}

void Crowd::Update() {
    engine::NavMeshAgent& agent = *_navMeshAgent;
    const float v = agent.Velocity().Magnitude();
    if (v > WalkingSpeed) {
        _baseLayer.Play(WalkingAnimation.Shared()).SetSpeed(v * WalkPace);
    } else {
        _baseLayer.Play(IdleAnimation.Shared());
    }
    agent.SetAvoidancePriority(v > HurryingSpeed ? HurryingPriority : StrollingPriority);
}

void Crowd::SetDestination(engine::Vector3 position) {
    engine::NavMeshAgent& agent = *_navMeshAgent;
    agent.Speed = Speed;
    agent.Acceleration = Acceleration;
    agent.SetIsStopped(false);
    agent.SetDestination(position);
    SetLook(Selected);
}

void Crowd::MoveTo(engine::Vector3 position) {
    engine::NavMeshAgent& agent = *_navMeshAgent;
    agent.Speed = engine::Random::Range(3.5f, 5.0f);
    agent.Acceleration = 10;
    agent.SetDestination(position);
}

void Crowd::Stop() {
    engine::NavMeshAgent& agent = *_navMeshAgent;
    agent.Speed = 10;
    agent.Acceleration = 20;
    agent.SetIsStopped(true);
    SetLook(Default);
}

void Crowd::DoPath(const Path& path) {
    engine::NavMeshAgent& agent = *_navMeshAgent;
    agent.Speed = Speed;
    agent.Acceleration = Acceleration;
    agent.SetIsStopped(false);
    SetLook(Selected);
    // The walk keeps its own list of the waypoints; their positions are read as it reaches each.
    StartCoroutine(DoPathRoutine(path));
}

engine::Routine Crowd::DoPathRoutine(Path path) {
    for (std::size_t index = 0; index < path.Points.size(); ++index) {
        _navMeshAgent->SetDestination(path.Points[index]->Position());
        // Arrived once the remaining distance is not above the stopping distance, at once included.
        while (_navMeshAgent->RemainingDistance() > _navMeshAgent->StoppingDistance)
            co_yield nullptr;
    }
}

void Crowd::PickItem(engine::GameObject& o) {
    _actionLayer.Play(ActionAnimation.Shared());
    _currentObject = o;
    engine::Transform& item = o.GetTransform();
    item.SetParent(&GetTransform(), true);
    item.SetLocalScale({1.2f, 1.2f, 1.2f});
    item.SetPosition(PickPoint->Position());
    for (const auto& arm : Arms)
        arm->SetLocalScale({1, 2, 1});
}

void Crowd::SetLook(const engine::AssetRef<engine::Material>& material) {
    for (const auto& renderer : SkinnedMeshRenderers)
        renderer->SetMaterial(material.Shared());
}
