/*
 * Runs the game one frame at a time and gives static callers access to the one live engine through
 * g_current. Start runs the hooks and loads the first scene, Step advances the clock and then the
 * systems, world, routines and tasks, and Quit makes later Steps return at once.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"

#include <algorithm>

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineOptions options)
    : _screenWidth(options.ScreenWidth), _screenHeight(options.ScreenHeight) {
    // Throws before g_current is assigned. The destructor of a half-constructed engine never runs,
    // so the running engine's pointer stays intact.
    if (g_current != nullptr)
        throw InvalidOperationException("Only one engine may run at a time");
    g_current = this;
    if (options.Seed)
        Random::InitState(*options.Seed);
}

Engine::~Engine() {
    try {
        if (!_quit)
            _world.DestroyAll();
    } catch (const std::exception& e) {
        Log::Error(std::string("engine shutdown: ") + e.what());
    }
    _routines.Clear();
    _tasks.Clear();
    _systems.clear();
    // Reset last, so destructors run by the clears above can still call Engine::Current().
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (g_current == nullptr)
        throw InvalidOperationException("No engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::SetScreenSize(int width, int height) {
    _screenWidth = width;
    _screenHeight = height;
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    _systems.emplace_back(type, std::move(system));
    // Stable, so systems with equal Order() keep the order in which they were created.
    std::stable_sort(_systems.begin(), _systems.end(),
                     [](auto& a, auto& b) { return a.second->Order() < b.second->Order(); });
}

void Engine::NotifySceneLoaded(Scene& scene) {
    // Indexed because a handler may create a system through GetSystem, and that growth would
    // invalidate iterators.
    for (std::size_t i = 0; i < _systems.size(); ++i)
        _systems[i].second->OnSceneLoaded(scene);
}

void Engine::Start() {
    if (_started)
        return;
    _started = true;
    // A hook that throws a std::exception is logged, and the remaining hooks and the first scene
    // still run.
    for (auto& hook : _startupHooks) {
        try {
            hook();
        } catch (const std::exception& e) {
            Log::Error(std::string("start-up: ") + e.what());
        }
    }
    if (!_scenes.Manifest().empty())
        _scenes.LoadSceneNow(_scenes.Manifest().front());
}

void Engine::Step(float deltaTime) {
    if (_quit)
        return;
    // A negative step counts as 0, so UnscaledTime never runs backwards. With 0.02 and a TimeScale
    // of 0.5, Time gains 0.01 and UnscaledTime 0.02.
    deltaTime = std::max(deltaTime, 0.0f);
    _time.FrameCount += 1;
    _time.UnscaledDeltaTime = deltaTime;
    _time.DeltaTime = deltaTime * _time.TimeScale;
    _time.UnscaledTime += deltaTime;
    _time.Time += _time.DeltaTime;

    _input.Snapshot();
    for (std::size_t i = 0; i < _systems.size(); ++i)
        _systems[i].second->OnPhysics(_time.DeltaTime);
    _world.RunStarts();
    _world.RunUpdates();
    for (std::size_t i = 0; i < _systems.size(); ++i)
        _systems[i].second->OnLateUpdate(_time.DeltaTime);
    _routines.StepAll();
    _tasks.ResumeDue();
    _world.ProcessDestroyed();
    if (_scenes.ProcessPendingLoads()) {
        // A scene loaded at the end of a frame starts within it: whatever draws this frame shows the scene
        // as its start callbacks left it, never as the file had it.
        _world.RunStarts();
        _world.ProcessDestroyed();
    }
    for (std::size_t i = 0; i < _systems.size(); ++i)
        _systems[i].second->OnEndOfFrame();
}

void Engine::Quit() {
    if (_quit)
        return;
    _world.SendApplicationQuit();
    _world.DestroyAll();
    // Set last: if a call above throws, _quit stays false and the destructor still runs
    // DestroyAll.
    _quit = true;
}

} // namespace engine
