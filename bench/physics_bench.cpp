// Trigger contact step and sphere cast over N colliders: time per collider should stay flat as N grows.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace engine;

// The scene both benchmarks run on. Movers points at transforms that belong to the engine's scene,
// and the builder captures this, so a Level has to stay where it was constructed.
struct Level {
    Engine TheEngine{EngineOptions{7u}};
    std::vector<Transform*> Movers;

    explicit Level(int colliders) {
        Log::SetConsoleEnabled(false);
        TheEngine.Scenes().RegisterBuilder("Bench", [this, colliders] {
            // The triggers stay at 12 for every N. Their 6 x 6 footprints cover at most 432 of the
            // field's 10,000 square units, so only a small share of the movers is inside one at a
            // time.
            for (int t = 0; t < 12; ++t) {
                auto& o = GameObject::Create("trigger");
                o.GetTransform().SetPosition({Random::Range(-50.0f, 50.0f), 0, Random::Range(-50.0f, 50.0f)});
                auto& box = o.AddComponent<BoxCollider>();
                box.IsTrigger = true;
                box.Size = {6, 2, 6};
            }
            for (int i = 0; i < colliders; ++i) {
                auto& o = GameObject::Create("mover");
                o.GetTransform().SetPosition({Random::Range(-50.0f, 50.0f), 0, Random::Range(-50.0f, 50.0f)});
                o.AddComponent<SphereCollider>().Radius = 0.4f;
                Movers.push_back(&o.GetTransform());
            }
        });
        TheEngine.Scenes().SetManifest({"Bench"});
        TheEngine.Start();
    }
    void Move(int frame) {
        for (std::size_t i = 0; i < Movers.size(); ++i) {
            // The heading turns 0.02 radians a frame at 0.1 units a step, so a mover follows a
            // circle of radius 0.1 / 0.02 = 5 and stays near its start however long the run.
            float a = static_cast<float>(i) * 0.37f + static_cast<float>(frame) * 0.02f;
            Movers[i]->Translate({0.1f * std::cos(a), 0, 0.1f * std::sin(a)});
        }
    }
};

void TriggerContactStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Level level(n);
    PhysicsWorld& physics = level.TheEngine.GetSystem<PhysicsWorld>();
    int frame = 0;
    for (auto _ : state) {
        // Moving stays out of the timing, but has to come before the step so that contacts can
        // begin and end.
        state.PauseTiming();
        level.Move(frame++);
        state.ResumeTiming();
        physics.StepContacts();
    }
    // The flag multiplies n by the iterations: 500 colliders at 50 microseconds a step come out as
    // 100n.
    state.counters["ns/collider"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(TriggerContactStep)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void SphereCastAllColliders(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Level level(n);
    std::size_t hits = 0;
    for (auto _ : state) {
        // The ray starts 10 units outside the field and crosses it, drifting to z = 5.5 by x = 50.
        // At height 0.2 it runs within the spheres' 0.4 radius.
        auto found = Physics::SphereCastAll(Ray({-60, 0.2f, 0}, {1, 0, 0.05f}), 0.25f);
        hits += found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["ns/collider"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(SphereCastAllColliders)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
