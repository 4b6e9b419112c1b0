// One frame of a busy level: customers of the game's own template, waiting at four gathering points
// (70 of 170) and walking about (the rest), every car spawner in a visit, the pointer held and sweeping over
// the walkers. CrowdFrame/N steps the whole engine (navigation, animation, physics, tweens, the crowd's
// components) and reports the time per frame and per customer, and the heap allocations per frame over
// the frames in which no visit starts and no customer drops (allocs_per_frame). For 1,000 customers the
// waiting list's limit is raised to keep the same share waiting.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/ScalePunchEffect.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/serialization/Content.h"
#include "engine/serialization/Template.h"
#include "game/GameTypes.h"
#include "game/crowd/Crowd.h"
#include "game/crowd/CrowdManager.h"
#include "game/crowd/CrowdSpawner.h"
#include "game/crowd/EffectsManager.h"
#include "game/startup/GameEnvironment.h"
#include "tests/game/startup/FieldSetter.h"

#include "bench/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

constexpr float Frame = 1.0f / 60.0f;

/// Keeps a customer walking: a new far point whenever it has arrived.
class Stroller : public engine::Component {
public:
    float HalfWidth = 10;
    float NearZ = 0, FarZ = 20;

protected:
    void Awake() override {
        _crowd = GetComponent<Crowd>();
        _agent = GetComponent<engine::NavMeshAgent>();
    }
    void Update() override {
        if (_agent->RemainingDistance() < 1.0f)
            _crowd->MoveTo(
                {engine::Random::Range(-HalfWidth, HalfWidth), 0, engine::Random::Range(NearZ, FarZ)});
    }

private:
    Crowd* _crowd = nullptr;
    engine::NavMeshAgent* _agent = nullptr;
};

/// Starts a visit on every free spawner, and sends the customers a visit drops away again at once, so the
/// level keeps its numbers. Counts both, so frames in which they happen can be left out.
class Traffic : public engine::Component {
public:
    std::vector<CrowdSpawner*> Spawners;
    long long Events = 0;

    void Dropped(Crowd& crowd) {
        ++Events;
        engine::Pool::Despawn(crowd);
    }

protected:
    void OnEnable() override { CrowdSpawner::OnCrowdSpawned.Subscribe(this, &Traffic::Dropped); }
    void OnDisable() override { CrowdSpawner::OnCrowdSpawned.Unsubscribe(this, &Traffic::Dropped); }
    void Update() override {
        for (CrowdSpawner* spawner : Spawners)
            if (spawner->Available()) {
                spawner->Do();
                ++Events;
            }
    }
};

struct Level {
    int Waiting = 0, Walking = 0, Spawners = 0;
    float Half = 0; // half the level's width
    Traffic* Cars = nullptr;
};

engine::TemplateRef<Crowd> CustomerTemplate() {
    return engine::TemplateRef<Crowd>(engine::Content::Current().FindTemplate("Customer"));
}

/// A spot at `x` on the road along the level's near edge: its car waits off to the side.
CrowdSpawner& Spot(float x, float roadZ, float side) {
    using engine::Transform;
    GameObject& spot = GameObject::Create("Spot");
    spot.GetTransform().SetPosition({x, 0, roadZ});
    GameObject& parking = GameObject::Create("Parking", &spot.GetTransform());
    GameObject& drop = GameObject::Create("Drop", &spot.GetTransform());
    drop.GetTransform().SetLocalPosition({0, 0, 2.6f});
    GameObject& lane = GameObject::Create("Lane", &spot.GetTransform());
    lane.GetTransform().SetLocalEulerAngles({0, side * 90, 0});
    GameObject& car = engine::Instantiate(
        engine::TemplateRef<>(engine::Content::Current().FindTemplate("Car")), &lane.GetTransform());
    car.GetTransform().SetLocalPosition({0, 0, 12});
    Transform& visual = *car.GetTransform().Find("Visual");
    std::vector<Ref<GameObject>> bodies;
    for (const char* name : {"Red", "Teal", "Purple"})
        bodies.emplace_back(visual.Find(name)->GetGameObject());
    auto& spawner = spot.AddComponent<CrowdSpawner>();
    SetField(spawner, "CarModels", bodies);
    SetField(spawner, "CrowdTemplate", CustomerTemplate());
    SetField(spawner, "Model", Ref<Transform>(car.GetTransform()));
    SetField(spawner, "SpawnPosition", Ref<Transform>(drop.GetTransform()));
    SetField(spawner, "TargetPosition", Ref<Transform>(parking.GetTransform()));
    SetField(
        spawner, "JumpFeedback",
        Ref<engine::FeedbackPlayer>(
            car.GetTransform().Find("JumpFeedback")->GetGameObject().GetComponent<engine::FeedbackPlayer>()));
    SetField(spawner, "SquashFeedback",
             Ref<engine::FeedbackPlayer>(car.GetTransform()
                                             .Find("SquashFeedback")
                                             ->GetGameObject()
                                             .GetComponent<engine::FeedbackPlayer>()));
    SetField(spawner, "Trail", Ref<GameObject>(car.GetTransform().Find("Trail")->GetGameObject()));
    SetField(spawner, "TimeToDisableTrail", 1.6f);
    return spawner;
}

void Build(Level& level) {
    const float half = level.Half, depth = 2 * half;
    GameObject::Create("Floor").AddComponent<engine::NavMeshSurface>().Size = {2 * half + 4, 0, depth + 8};
    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag(engine::Camera::MainCameraTag);
    camera.GetTransform().SetPosition({0, 3 * half, -half});
    camera.GetTransform().SetEulerAngles({60, 0, 0});
    camera.AddComponent<engine::Camera>();

    GameObject& effects = GameObject::Create("EffectsManager");
    auto& pop = effects.AddComponent<engine::FeedbackPlayer>();
    pop.Effects.push_back(std::make_unique<engine::ScalePunchEffect>());
    SetField(effects.AddComponent<EffectsManager>(), "SelectedCrowd", Ref<engine::FeedbackPlayer>(pop));

    // Waiting customers gather in the near half, walkers stroll in the far half.
    GameObject& manager = GameObject::Create("Crowd Manager");
    std::vector<Ref<engine::Transform>> points;
    for (Vector3 at : {Vector3{-half / 2, 0, -half / 2}, Vector3{half / 2, 0, -half / 2},
                       Vector3{-half / 2, 0, -half / 4}, Vector3{half / 2, 0, -half / 4}}) {
        GameObject& point = GameObject::Create("Gathering", &manager.GetTransform());
        point.GetTransform().SetPosition(at);
        points.emplace_back(point.GetTransform());
    }
    auto& crowdManager = manager.AddComponent<CrowdManager>();
    SetField(crowdManager, "CrowdTargets", points);
    SetField(crowdManager, "BuyTarget", Vector3{0, 0, half});
    crowdManager.SphereRadius = 0.45f;

    GameObject& traffic = GameObject::Create("Traffic");
    level.Cars = &traffic.AddComponent<Traffic>();
    for (int i = 0; i < level.Spawners; ++i) {
        const float x = (float(i / 2) + 0.5f) * 4 * (i % 2 == 0 ? -1.0f : 1.0f);
        level.Cars->Spawners.push_back(&Spot(x, -half - 3, i % 2 == 0 ? -1.0f : 1.0f));
    }
}

void Populate(const Level& level) {
    const float half = level.Half;
    for (int i = 0; i < level.Waiting; ++i) {
        Crowd& c = engine::Pool::Spawn(
            CustomerTemplate(), {engine::Random::Range(-half, half), 0, engine::Random::Range(-half, 0.0f)},
            engine::Quaternion::Identity());
        CrowdSpawner::OnCrowdSpawned.Raise(c); // queued like a drop (Traffic sends only later drops away)
    }
    for (int i = 0; i < level.Walking; ++i) {
        Crowd& c = engine::Pool::Spawn(
            CustomerTemplate(), {engine::Random::Range(-half, half), 0, engine::Random::Range(0.0f, half)},
            engine::Quaternion::Identity());
        auto& stroller = c.GetGameObject().AddComponent<Stroller>();
        stroller.HalfWidth = half;
        stroller.NearZ = 0;
        stroller.FarZ = half;
    }
}

/// One measured frame; kept out of line so that a profiler can count it alone.
[[gnu::noinline]] void MeasuredFrame(engine::Engine& engine) {
    engine.Step(Frame);
}

void CrowdFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const int customers = static_cast<int>(state.range(0));
    Level level;
    level.Waiting = customers * 70 / 170;
    level.Walking = customers - level.Waiting;
    level.Spawners = std::max(2, customers / 85);
    level.Half = 10 * std::sqrt(float(customers) / 170.0f); // the same density at every size
    GameEnvironment::Data = GameData();
    const std::int32_t limit = CrowdManager::CrowdLimit;
    CrowdManager::CrowdLimit = level.Waiting;

    engine::Engine engine(engine::EngineOptions{7u});
    RegisterGameTypes();
    engine::Content& content = engine.GetSystem<engine::Content>();
    content.SetRoot(IDLESHOP_CONTENT_DIR);
    engine.Scenes().RegisterBuilder("Bench", [&] { Build(level); });
    engine.Scenes().SetManifest({"Bench"});
    engine.Start();
    // Queue the waiting customers with the Traffic's listener off, then let them settle.
    level.Cars->SetEnabled(false);
    Populate(level);
    level.Cars->SetEnabled(true);
    double t = 0;
    auto sweep = [&] {
        // The held finger sweeps to and fro over the walkers' half of the level.
        const engine::Camera& camera = *engine::Camera::Main();
        const Vector3 over{level.Half * 0.9f * std::sin(float(t) * 1.7f), 1,
                           level.Half * (0.5f + 0.4f * std::cos(float(t) * 0.9f))};
        const Vector3 at = camera.WorldToScreenPoint(over);
        engine.GetInput().SetPointer(true, {at.x, at.y});
        t += Frame;
    };
    for (int i = 0; i < 600; ++i) { // 10 s: the waiting settle, the pointer has taken its first walkers
        sweep();
        engine.Step(Frame);
    }

    long long quietFrames = 0, quietAllocations = 0;
    for (auto _ : state) {
        sweep();
        const long long events = level.Cars->Events;
        const long long before = bench::AllocationCount();
        MeasuredFrame(engine);
        const long long allocations = bench::AllocationCount() - before;
        if (level.Cars->Events == events) {
            ++quietFrames;
            quietAllocations += allocations;
        }
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(quietFrames > 0 ? double(quietAllocations) / double(quietFrames) : -1);
    state.counters["quiet_frames"] = benchmark::Counter(double(quietFrames));
    state.counters["ns_per_customer"] = benchmark::Counter(
        double(customers), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["waiting"] = benchmark::Counter(double(CrowdManager::_crowdsSpawned.size()));
    state.counters["spawners"] = benchmark::Counter(double(level.Spawners));
    int moving = 0;
    for (const auto& root : engine.Scenes().ActiveScene().Roots())
        if (const auto* agent = root->GetComponent<engine::NavMeshAgent>())
            moving += root->ActiveSelf() && agent->Velocity() != Vector3::Zero();
    state.counters["moving"] = benchmark::Counter(double(moving));
    CrowdManager::CrowdLimit = limit;
    CrowdManager::_crowdsSpawned.clear();
    engine.Quit();
}
BENCHMARK(CrowdFrame)->Arg(170)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
