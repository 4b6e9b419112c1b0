// One preview pass over a formation's points: time per point and heap allocations per pass (expected 1, the
// pass itself, whatever the number of points).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/crowd/BoxCrowdFormation.h"
#include "game/crowd/RadialCrowdFormation.h"

#include "bench/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string_view>
#include <type_traits>

namespace {

/// Sets one editor field by name.
template <class Value>
struct Setter {
    std::string_view Name;
    Value Set;
    template <class Field>
    void operator()(std::string_view name, Field& field) {
        // The type test is made at compile time, so for a field of another type the assignment,
        // which might not compile, is dropped. A name that matches no field of type Value changes
        // nothing and gives no sign of it.
        if constexpr (std::is_same_v<Field, Value>)
            if (name == Name)
                field = Set;
    }
};

template <class Formation>
void Pass(benchmark::State& state, const std::function<void(Formation&)>& setUp) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    Formation* formation = nullptr;
    // The builder fills formation while the scene loads, so the pointer may be used only after
    // Start and while the engine lives.
    engine.Scenes().RegisterBuilder("Bench", [&] {
        formation = &engine::GameObject::Create("Formation").AddComponent<Formation>();
        setUp(*formation);
    });
    engine.Scenes().SetManifest({"Bench"});
    engine.Start();

    // Counted from here, after Start, so that building the scene and setUp stay out of the
    // allocations per pass.
    const long long before = bench::AllocationCount();
    long long points = 0;
    for (auto _ : state)
        for (const engine::Vector3& p : formation->EvaluatePoints()) {
            benchmark::DoNotOptimize(p);
            ++points;
        }
    state.counters["allocs/pass"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["points/pass"] =
        benchmark::Counter(static_cast<double>(points) / static_cast<double>(state.iterations()));
    // points is already the total over all passes, hence the plain rate. Inverted, it is seconds
    // per point: 10,000 points in 1 ms come out as 100n.
    state.counters["ns/point"] = benchmark::Counter(
        static_cast<double>(points), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BoxPass(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Pass<BoxCrowdFormation>(state, [side](BoxCrowdFormation& box) {
        Setter<int> width{"_unitWidth", side}, depth{"_unitDepth", side};
        Setter<float> noise{"_noise", 0.3f};
        box.Reflect(width);
        box.Reflect(depth);
        box.Reflect(noise);
    });
}
BENCHMARK(BoxPass)->Arg(5)->Arg(100);

void RadialPass(benchmark::State& state) {
    const int amount = static_cast<int>(state.range(0));
    Pass<RadialCrowdFormation>(state, [amount](RadialCrowdFormation& radial) {
        radial.SetAmount(amount);
        // Four rings at both sizes, so only the amount differs between the two runs.
        radial.SetRings(4);
    });
}
BENCHMARK(RadialPass)->Arg(10)->Arg(10000);

} // namespace
