#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

// A nameless scene is active from the start, so objects can be created before the first load.
SceneManager::SceneManager()
    : _active(std::make_unique<Scene>("", -1)),
      _persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

bool SceneManager::HasScene(const std::string& name) const {
    return _builders.contains(name) && IndexOf(name) >= 0;
}

int SceneManager::IndexOf(const std::string& name) const {
    // If a name is listed twice, the first position wins.
    auto it = std::find(_manifest.begin(), _manifest.end(), name);
    return it == _manifest.end() ? -1 : static_cast<int>(it - _manifest.begin());
}

void SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene " + Log::Quoted(name) +
                   " couldn't be loaded because it has not been added to the build settings");
        return;
    }
    _pending.push_back(name);
}

void SceneManager::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene " + Log::Quoted(name) +
                   " couldn't be loaded because it has not been added to the build settings");
        return;
    }
    Engine& engine = Engine::Current();
    World& world = engine.GetWorld();
    const auto roots = _active->_roots;
    for (const auto& root : roots)
        Object::Destroy(root.get());
    world.ProcessDestroyed();

    // The old scene may still own objects that its OnDestroy callbacks created; they go with it.
    auto previous = std::move(_active);
    _active = std::make_unique<Scene>(name, IndexOf(name));
    for (auto& root : previous->_roots) {
        Object::Destroy(root.get());
    }
    world.ProcessDestroyed();
    bool failed = false;
    {
        ActivationBatch batch;
        try {
            _builders.at(name)();
        } catch (const std::exception& e) {
            // Playing on would run an empty scene and save over the last good save: the game ends instead,
            // with a failing status (a save manager keeps the save as it was).
            Log::Error("Scene " + Log::Quoted(name) + " failed to load: " + e.what() + "; the game stops");
            engine.SetExitCode(1);
            engine.RequestQuit();
            failed = true;
            // Nothing half-built stays: the objects made so far go before any callback of theirs runs.
            const auto built = _active->_roots;
            for (const auto& root : built)
                Object::Destroy(root.get());
        }
    }
    if (failed) {
        world.ProcessDestroyed();
        return;
    }
    ++_loads;
    engine.NotifySceneLoaded(*_active);
}

bool SceneManager::ProcessPendingLoads() {
    const long long before = _loads;
    while (!_pending.empty()) {
        auto pending = std::move(_pending);
        _pending.clear();
        for (const auto& name : pending)
            LoadSceneNow(name);
    }
    return _loads != before;
}

} // namespace engine
