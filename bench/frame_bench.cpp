// Engine steps: a scene of 1,000 objects, each with one updating component, and a quiet level frame with
// the canvas and the money label. Time and heap allocations per frame.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "bench/support/FrameLoop.h"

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
    bench::StepFrames(state, engine, 10, "allocs/frame");
    state.counters["ns/object"] = benchmark::Counter(1000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(StepThousandObjects)->Unit(benchmark::kMicrosecond);

// The first level at rest: a camera, the ground, the shop, four customers standing still, and the canvas
// with the money label in its top corner. Nothing spawns, so a frame should allocate nothing.
void BuildQuietLevel() {
    using namespace engine;
    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag(Camera::MainCameraTag);
    camera.GetTransform().SetPosition({0, 20, -20});
    camera.GetTransform().SetEulerAngles({45, 0, 0});
    camera.AddComponent<Camera>();
    GameObject::Create("Ground").AddComponent<MeshRenderer>(PrimitiveMesh::Box);
    GameObject::Create("Shop").AddComponent<MeshRenderer>(PrimitiveMesh::Box);
    GameObject& customers = GameObject::Create("Customers");
    for (int i = 0; i < 4; ++i)
        GameObject::Create("Customer", &customers.GetTransform())
            .AddComponent<MeshRenderer>(PrimitiveMesh::Box);
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& money = GameObject::Create("Money", &canvas.GetTransform());
    RectTransform& rect = money.AddComponent<RectTransform>();
    rect.SetAnchorMin({1, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({1, 1});
    rect.SetSizeDelta({400, 80});
    rect.SetAnchoredPosition({-20, -20});
    money.AddComponent<Text>().SetText("0");
}

void StepQuietLevelWithCanvas(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    engine.Scenes().RegisterBuilder("Quiet", BuildQuietLevel);
    engine.Scenes().SetManifest({"Quiet"});
    engine.Start();
    bench::StepFrames(state, engine, 120);
}
BENCHMARK(StepQuietLevelWithCanvas)->Unit(benchmark::kMicrosecond);

} // namespace
