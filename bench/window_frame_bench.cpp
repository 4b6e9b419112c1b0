// Frame time of the window layer on Mesa's software renderer: a level with 200 customers of the game's own
// template walking about on the navigation mesh, ground, shop, floating texts and a money label, drawn at
// 540 x 960 into the offscreen framebuffer. Reports the median and 95th percentile milliseconds per frame
// over 600 frames (engine step, collecting the render model, drawing, and waiting for the GPU to finish).
#include "app/Renderer.h"
#include "app/SceneDrawing.h"
#include "app/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serialization/Content.h"
#include "engine/serialization/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/GameTypes.h"
#include "game/crowd/Crowd.h"

#include "bench/support/Percentile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int Customers = 200;
// No warm-up frames are dropped, so the first frames' costs are among the samples; the 95th
// percentile leaves the 30 slowest above it, so a few slow ones don't set it.
constexpr int Frames = 600;

// Keeps a customer walking: a new point near its own patch whenever it has arrived.
class Walker : public engine::Component {
public:
    explicit Walker(Vector3 centre) : _centre(centre) {}

protected:
    // Update uses both pointers unchecked, so the object must already hold a Crowd and a
    // NavMeshAgent; BuildLevel adds the Walker to a customer that is already instantiated.
    void Awake() override {
        _crowd = GetComponent<Crowd>();
        _agent = GetComponent<engine::NavMeshAgent>();
    }
    void Update() override {
        // Goals are drawn around the fixed centre, not the current position, so a customer doesn't
        // drift off over the run: one centred at x = -14 gets goals from x = -16 to -12.
        if (_agent->RemainingDistance() < 0.5f)
            _crowd->MoveTo(
                _centre + Vector3{engine::Random::Range(-2.0f, 2.0f), 0, engine::Random::Range(-2.0f, 2.0f)});
    }

private:
    Vector3 _centre;
    Crowd* _crowd = nullptr;
    engine::NavMeshAgent* _agent = nullptr;
};

std::shared_ptr<engine::Material> Colour(const char* name, engine::Color colour) {
    return std::make_shared<engine::Material>(name, colour);
}

void BuildLevel() {
    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag(engine::Camera::MainCameraTag);
    camera.GetTransform().SetPosition({0, 22, -20});
    camera.GetTransform().SetEulerAngles({45, 0, 0});
    camera.AddComponent<engine::Camera>().SetBackgroundColor({0.55f, 0.78f, 0.93f});

    GameObject& ground = GameObject::Create("Ground");
    ground.GetTransform().SetLocalScale({5, 1, 5});
    ground.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Plane)
        .SetMaterial(Colour("Ground", {0.42f, 0.68f, 0.33f}));
    ground.AddComponent<engine::NavMeshSurface>().Size = {10, 0, 10}; // the ground's 50 x 50
    GameObject& shop = GameObject::Create("Shop");
    shop.GetTransform().SetPosition({0, 1.5f, 12});
    shop.GetTransform().SetLocalScale({8, 3, 4});
    shop.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box)
        .SetMaterial(Colour("Shop", {0.93f, 0.62f, 0.32f}));

    const auto customer = engine::TemplateRef<>(engine::Content::Current().FindTemplate("Customer"));
    for (int i = 0; i < Customers; ++i) {
        // Customer 45 stands in column 5 of row 2: x = 5 * 1.5 - 14 = -6.5 and z = 2 * 1.8 - 10 =
        // -6.4. The integer division i / 20 gives a whole row the same z.
        const Vector3 centre{float(i % 20) * 1.5f - 14, 0, float(i / 20) * 1.8f - 10};
        GameObject& c = engine::Instantiate(customer, centre, engine::Quaternion::Identity());
        c.AddComponent<Walker>(centre);
        if (i % 20 == 0) {
            GameObject& floating = GameObject::Create("Floating Text", &c.GetTransform());
            floating.GetTransform().SetLocalPosition({0, 2.8f, 0});
            floating.AddComponent<engine::WorldText>().SetText("+12$");
        }
    }

    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>().SetReferenceResolution({1080, 1920});
    GameObject& money = GameObject::Create("Money", &canvas.GetTransform());
    auto& rect = money.AddComponent<engine::RectTransform>();
    // Equal anchors pin the label to one point, the top centre, so the size delta is its full
    // size. With the pivot on its upper edge, it hangs 60 units below the canvas top.
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, -60});
    rect.SetSizeDelta({700, 160});
    money.AddComponent<engine::Text>().SetText("1.5<size=70%>K</size> $");
}

using bench::Percentile;

void BM_LevelOf200Customers(benchmark::State& state) {
    // Mesa reads this when it loads the GL driver, so it has to be set before the window is
    // created.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    engine::Log::SetConsoleEnabled(false);
    app::Window window(app::WindowSettings{.Mode = app::WindowMode::Hidden});
    // GL calls need the window's context, so the renderer is created after the window and, in
    // reverse order, destroyed before it.
    app::Renderer renderer;
    app::SceneDrawing drawing;
    app::FrameDrawing frame;
    frame.Width = 540;
    frame.Height = 960;

    for (auto _ : state) {
        engine::Engine engine(engine::EngineOptions{7u});
        // BuildLevel finds the Customer template through Content, so the types and the content
        // root are set before the scene is built.
        RegisterGameTypes();
        engine.GetSystem<engine::Content>().SetRoot(IDLESHOP_CONTENT_DIR);
        engine.Scenes().RegisterBuilder("Bench", BuildLevel);
        engine.Scenes().SetManifest({"Bench"});
        engine.Start();
        std::vector<double> total, submit, finish;
        for (int i = 0; i < Frames; ++i) {
            using Clock = std::chrono::steady_clock;
            auto ms = [](Clock::time_point a, Clock::time_point b) {
                return std::chrono::duration<double, std::milli>(b - a).count();
            };
            const auto start = Clock::now();
            engine.Step(1.0f / 60.0f);
            frame.Clear();
            drawing.Collect(engine, renderer, frame);
            const auto collected = Clock::now();
            renderer.Draw(frame);
            const auto submitted = Clock::now();
            // Draw can return with work still queued; glFinish blocks until it is done, which
            // keeps the rasterising inside this frame's time instead of the next one's.
            glFinish();
            const auto end = Clock::now();
            // The total also covers the step and the collecting, so the submit and finish figures
            // don't add up to it.
            total.push_back(ms(start, end));
            submit.push_back(ms(collected, submitted));
            finish.push_back(ms(submitted, end));
        }
        // Percentile sorts its own copy, so the list can be used again. With 600 samples the
        // median is index 300 (0.5 * 599 + 0.5) and the 95th percentile index 569 (569.55 cut
        // down).
        state.counters["median_ms"] = Percentile(total, 0.5);
        state.counters["p95_ms"] = Percentile(total, 0.95);
        // Where the median frame goes: draw calls (vertex work on this thread) and rasterising (threads).
        state.counters["submit_ms"] = Percentile(submit, 0.5);
        state.counters["raster_ms"] = Percentile(finish, 0.5);
        state.counters["meshes"] = double(frame.Meshes.ByKind[0].size() + frame.Meshes.ByKind[1].size() +
                                          frame.Meshes.ByKind[2].size() + frame.Meshes.ByKind[4].size());
        engine.Quit();
    }
    state.SetLabel(window.RendererName());
}
// One iteration is a whole run, engine set-up included, so the time the library prints is not a
// frame time; the counters hold those.
BENCHMARK(BM_LevelOf200Customers)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
