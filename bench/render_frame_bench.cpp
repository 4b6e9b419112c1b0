// Builds the render frame of a level-sized scene: 200 customers of 8 body parts, 40 scenery meshes, a
// camera, a trail and a canvas of 30 elements. Time per frame collected, and per engine step with the UI
// layout and pointer pass.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "bench/support/FrameLoop.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Creates its objects in the current engine, so an Engine has to exist first; both benchmarks
// construct one just before the call.
void BuildLevel() {
    using namespace engine;
    // One material is shared by all 1,600 body parts (200 customers of 8).
    auto skin = std::make_shared<Material>("Skin", Color(0.9f, 0.7f, 0.6f));
    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag(Camera::MainCameraTag);
    camera.GetTransform().SetPosition({0, 20, -20});
    camera.GetTransform().SetEulerAngles({45, 0, 0});
    camera.AddComponent<Camera>();
    for (int i = 0; i < 40; ++i)
        GameObject::Create("Scenery").AddComponent<MeshRenderer>(PrimitiveMesh::Box);
    for (int i = 0; i < 200; ++i) {
        GameObject& customer = GameObject::Create("Customer");
        // Twenty customers to a row, in ten rows: customer 45 stands at x = 5, z = 2.
        customer.GetTransform().SetPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
        GameObject& model = GameObject::Create("Model", &customer.GetTransform());
        for (int part = 0; part < 8; ++part) {
            GameObject& bone = GameObject::Create("Part", &model.GetTransform());
            // The parts are stacked 0.2 apart, the last at a height of 1.4.
            bone.GetTransform().SetLocalPosition({0, 0.2f * static_cast<float>(part), 0});
            bone.AddComponent<SkinnedMeshRenderer>().SetMaterial(skin);
        }
    }
    GameObject::Create("Trail").AddComponent<TrailRenderer>();
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    // Fifteen panels, each with an image and a text label, give the 30 elements.
    for (int i = 0; i < 15; ++i) {
        GameObject& panel = GameObject::Create("Panel", &canvas.GetTransform());
        panel.AddComponent<RectTransform>().SetAnchoredPosition({0, static_cast<float>(i * 50)});
        panel.AddComponent<Image>();
        GameObject& label = GameObject::Create("Label", &panel.GetTransform());
        label.AddComponent<RectTransform>();
        // The size tag gives each label markup to handle, not just plain characters.
        label.AddComponent<Text>().SetText("<size=150%>+12$</size>");
    }
}

// The engine is never stepped here, so the timing covers Collect alone on a scene that stands
// still. The same frame object is used throughout, which lets its lists keep the capacity gained
// in the warm-up call.
void BM_CollectRenderFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    BuildLevel();
    engine::RenderFrame frame;
    frame.Collect(engine); // warm up: the lists reach their size
    bench::RunFrames(state, [&] {
        frame.Collect(engine);
        benchmark::DoNotOptimize(frame.Meshes.data());
    });
    // Both counters describe the last frame collected.
    state.counters["meshes"] = static_cast<double>(frame.Meshes.size());
    state.counters["ui items"] = static_cast<double>(frame.Ui.size());
}
BENCHMARK(BM_CollectRenderFrame)->Unit(benchmark::kMicrosecond);

// The 120 warm-up frames are two seconds of game time and run before the timed loop, so
// first-frame work stays out of the result.
void BM_StepWithUiAndRender(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    BuildLevel();
    bench::StepFrames(state, engine, 120);
}
BENCHMARK(BM_StepWithUiAndRender)->Unit(benchmark::kMicrosecond);

} // namespace
