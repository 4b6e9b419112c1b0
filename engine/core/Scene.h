// Scenes: an ordered manifest of names, builders that fill a scene, and loading at the end of a frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    const std::string& Name() const { return _name; }
    /// Position in the manifest; -1 for the scene that holds objects kept across loads.
    int BuildIndex() const { return _buildIndex; }
    const std::vector<std::shared_ptr<GameObject>>& Roots() const { return _roots; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    std::string _name;
    int _buildIndex;
    std::vector<std::shared_ptr<GameObject>> _roots;
};

class SceneManager {
public:
    using Builder = std::function<void()>;

    /// The scene names in order; the first is the first scene.
    void SetManifest(std::vector<std::string> names) { _manifest = std::move(names); }
    const std::vector<std::string>& Manifest() const { return _manifest; }
    /// Registers what creates a scene's objects (GameObject::Create inside it builds into the new scene).
    void RegisterBuilder(const std::string& name, Builder builder) { _builders[name] = std::move(builder); }
    /// Listed in the manifest and with a builder.
    bool HasScene(const std::string& name) const;
    /// Asks for a load at the end of this frame; an unknown name logs an error and changes nothing.
    void LoadScene(const std::string& name);
    /// Loads at once (start-up and tests); an unknown name logs an error and changes nothing. A scene whose
    /// builder fails is logged, leaves nothing built, and ends the game: exit status 1 and a quit request.
    void LoadSceneNow(const std::string& name);

    /// True while a load asked for with LoadScene waits for the end of the frame.
    bool LoadPending() const { return !_pending.empty(); }
    /// How many scenes have loaded so far: a change tells that a load has happened.
    long long LoadCount() const { return _loads; }

    Scene& ActiveScene() const { return *_active; }
    int ActiveSceneIndex() const { return _active->BuildIndex(); }
    Scene& PersistentScene() const { return *_persistent; }
    int IndexOf(const std::string& name) const;

    SceneManager();
    ~SceneManager();

private:
    friend class World;
    friend class Engine;
    /// Loads what was asked for in this frame; true when a scene was loaded.
    bool ProcessPendingLoads();

    std::vector<std::string> _manifest;
    std::map<std::string, Builder> _builders;
    std::vector<std::string> _pending;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    long long _loads = 0;
};

} // namespace engine
