// Instantiating a customer-sized template (10 objects, 8 components) and spawning from a warm pool: time per
// instance and heap allocations per warm spawn.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/pool/ObjectPool.h"
#include "engine/serialization/Content.h"

#include "bench/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace engine;

// Stand-ins for a customer's parts: a few fields each, references between them, a reset on enable.
class Walker : public Component {
public:
    float Speed = 3.5f;
    float Acceleration = 8;
    Ref<Transform> PickPoint;
    Ref<GameObject> Body;
    // Not listed in Reflect, unlike the other fields, so it is reset by OnEnable instead of being
    // described to the visitor.
    std::int32_t State = 0;
    void Reflect(FieldVisitor& v) {
        v("Speed", Speed);
        v("Acceleration", Acceleration);
        v("PickPoint", PickPoint);
        v("Body", Body);
    }

protected:
    void OnEnable() override { State = 0; }
};
// The tint is reflected and kept on enable, while the highlight is reflected but cleared each time
// OnEnable runs.
class Part : public Component {
public:
    Color Tint{1, 1, 1, 1};
    bool Highlighted = false;
    void Reflect(FieldVisitor& v) {
        v("Tint", Tint);
        v("Highlighted", Highlighted);
    }

protected:
    void OnEnable() override { Highlighted = false; }
};

// Writes the template's JSON under a temporary folder and returns that folder; the caller has to
// remove it. The process id in the name keeps benchmarks running at the same time apart.
std::string WriteTemplate() {
    const std::string root =
        (std::filesystem::temp_directory_path() / ("idleshop-bench-" + std::to_string(::getpid()))).string();
    Files::CreateDirectory(root + "/templates");
    std::string parts;
    const char* names[] = {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR", "Hat", "Bag"};
    for (int i = 0; i < 8; ++i) {
        if (i > 0)
            parts += ",";
        // The index serves as the height, so Body is at y = 0 and Bag at y = 7.
        parts += std::string(R"({"Name": ")") + names[i] + R"(", "Position": {"x": 0, "y": )" +
                 std::to_string(i) + R"(, "z": 0})";
        // The last part, Bag, gets no component. The other seven and the walker on the root make
        // eight.
        if (i < 7)
            parts +=
                R"(, "Components": [{"Type": "BenchPart", "Fields": {"Tint": {"r": 0.5, "g": 0.5, "b": 1}}}])";
        parts += "}";
    }
    // The two references are written as name paths from the root, so they must follow any renaming
    // of Body, Holder or Point.
    Files::WriteAllText(root + "/templates/Customer.json",
                        R"({"Name": "Customer", "Components": [{"Type": "BenchWalker", "Fields": {
                              "Speed": 4, "PickPoint": "Customer/Holder/Point", "Body": "Customer/Body"}}],
                            "Children": [)" +
                            parts + R"(, {"Name": "Holder", "Children": [{"Name": "Point"}]}]})");
    return root;
}

// Holds a started engine with an empty scene and the customer template on disk. Component types
// are registered before the template is looked up, since its JSON refers to them by name.
struct BenchWorld {
    BenchWorld() {
        Log::SetConsoleEnabled(false);
        ComponentTypes::Register<Walker>("BenchWalker");
        ComponentTypes::Register<Part>("BenchPart");
        Root = WriteTemplate();
        Engine.Scenes().RegisterBuilder("Bench", [] {});
        Engine.Scenes().SetManifest({"Bench"});
        Engine.Start();
        Content::Current().SetRoot(Root);
        Customer = TemplateRef<Walker>(Content::Current().FindTemplate("Customer"));
    }
    ~BenchWorld() {
        Engine.Quit();
        // The overload taking an error code reports failure without a filesystem exception, which
        // must not escape a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(Root, ignored);
    }
    // Declared first and so destroyed last, after the template reference.
    engine::Engine Engine;
    std::string Root;
    TemplateRef<Walker> Customer;
};

// Times the instantiation together with the Destroy call, but not the engine step that frees the
// copies.
void InstantiateCustomer(benchmark::State& state) {
    BenchWorld world;
    int made = 0;
    for (auto _ : state) {
        Walker& w = Instantiate(world.Customer, Vector3{1, 0, 2}, Quaternion::Identity());
        benchmark::DoNotOptimize(&w);
        Object::Destroy(w.GetGameObject());
        // Stepping once per 64 copies bounds the number waiting to be freed, and keeps the cost of
        // pausing the timer away from most iterations.
        if (++made % 64 == 0) {
            state.PauseTiming();
            world.Engine.Step(1.0f / 60.0f); // frees the destroyed copies
            state.ResumeTiming();
        }
    }
}
BENCHMARK(InstantiateCustomer)->Unit(benchmark::kMicrosecond);

// Each instance is returned before the next spawn, so the loop needs only one at a time.
void SpawnFromWarmPool(benchmark::State& state) {
    BenchWorld world;
    // Warm: one instance in the pool, and the engine's lists at their size.
    for (int i = 0; i < 4; ++i) {
        Pool::Despawn(Pool::Spawn(world.Customer, Vector3{}, Quaternion::Identity()));
        world.Engine.Step(1.0f / 60.0f);
    }
    // Read after the warm-up, so that building the world and filling the pool are not counted.
    const long long before = bench::AllocationCount();
    long long spawns = 0;
    for (auto _ : state) {
        Walker& w = Pool::Spawn(world.Customer, Vector3{1, 0, 2}, Quaternion::Identity());
        benchmark::DoNotOptimize(&w);
        Pool::Despawn(w);
        ++spawns;
    }
    // An average over the whole loop: 200 allocations in 100 spawns would show as 2.
    state.counters["allocs/spawn"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(spawns));
}
BENCHMARK(SpawnFromWarmPool)->Unit(benchmark::kMicrosecond);

} // namespace
