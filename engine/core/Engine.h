// The engine: owns the scenes, the object model, time, input, the routine and task runners and the
// plug-in systems (physics, tweens, navigation...), and steps them in a fixed order each frame.
//
// Step(dt): input snapshot, physics, Start callbacks, Update callbacks, late systems (tweens, agents,
// animation), routines and tasks, then end-of-frame destruction and scene loading; a scene loaded there gets
// its Start callbacks before Step returns, so the first frame drawn of it is a started one.
#pragma once

#include "engine/async/Scheduler.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

namespace engine {

class Engine;

/// A subsystem plugged into the frame loop. Created on first use by Engine::GetSystem<T>().
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Lower runs first within each phase.
    virtual int Order() const { return 0; }
    virtual void OnPhysics(float /*deltaTime*/) {}
    virtual void OnLateUpdate(float /*deltaTime*/) {}
    virtual void OnEndOfFrame() {}
    /// After a scene's objects were created and activated.
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
};

struct EngineOptions {
    std::optional<std::uint32_t> Seed;
    int ScreenWidth = 540;
    int ScreenHeight = 960;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine that is running; InvalidOperationException when there is none.
    static Engine& Current();
    static bool HasCurrent();

    /// Runs once, before the first scene loads.
    void AddStartupHook(std::function<void()> hook) { _startupHooks.push_back(std::move(hook)); }
    /// Runs the start-up hooks, then loads the manifest's first scene.
    void Start();
    /// Steps one frame of `deltaTime` real seconds.
    void Step(float deltaTime);
    /// Sends OnApplicationQuit, then destroys every object. Runs once.
    void Quit();
    bool HasQuit() const { return _quit; }
    /// Game code asks the platform to quit; the app loop reads it.
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    /// The status the process exits with once the engine has quit: 0 unless code reports a failure that
    /// a launcher must be able to see (a quit save that did not land).
    int ExitCode() const { return _exitCode; }
    void SetExitCode(int code) { _exitCode = code; }

    SceneManager& Scenes() { return _scenes; }
    World& GetWorld() { return _world; }
    TimeState& GetTime() { return _time; }
    InputState& GetInput() { return _input; }
    RoutineScheduler& Routines() { return _routines; }
    TaskScheduler& Tasks() { return _tasks; }
    long long FrameCount() const { return _time.FrameCount; }
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    void SetScreenSize(int width, int height);

    /// The system of type T, created (with this engine, or by default) on first use.
    template <class T>
    T& GetSystem() {
        for (auto& [type, system] : _systems)
            if (type == std::type_index(typeid(T)))
                return static_cast<T&>(*system);
        std::unique_ptr<T> created;
        if constexpr (std::is_constructible_v<T, Engine&>)
            created = std::make_unique<T>(*this);
        else
            created = std::make_unique<T>();
        T& ref = *created;
        AddSystem(std::type_index(typeid(T)), std::move(created));
        return ref;
    }
    template <class T>
    T* FindSystem() {
        for (auto& [type, system] : _systems)
            if (type == std::type_index(typeid(T)))
                return static_cast<T*>(system.get());
        return nullptr;
    }

    void NotifySceneLoaded(Scene& scene);

private:
    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);

    // Order matters for destruction: the world goes first, while the runners still exist.
    TimeState _time;
    InputState _input;
    int _screenWidth, _screenHeight;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> _systems;
    TaskScheduler _tasks;
    RoutineScheduler _routines;
    SceneManager _scenes;
    World _world;
    std::vector<std::function<void()>> _startupHooks;
    bool _started = false;
    bool _quit = false;
    bool _quitRequested = false;
    int _exitCode = 0;
};

} // namespace engine
