// Steps a scene of 1,000 objects, each with one updating component: time and heap allocations per frame.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include "bench/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::Component {
protected:
    void Update() override {
        auto& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + engine::Vector3{0.001f, 0, 0});
    }
};

void StepThousandObjects(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    engine.Scenes().RegisterBuilder("Bench", [] {
        for (int i = 0; i < 1000; ++i)
            engine::GameObject::Create("o").AddComponent<Spinner>();
    });
    engine.Scenes().SetManifest({"Bench"});
    engine.Start();
    for (int i = 0; i < 10; ++i)
        engine.Step(1.0f / 60.0f); // warm up: starts, first updates, list compaction

    const long long before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames));
    state.counters["ns/object"] = benchmark::Counter(1000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(StepThousandObjects)->Unit(benchmark::kMicrosecond);

} // namespace
