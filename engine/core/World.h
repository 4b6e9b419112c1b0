// The object model's machinery: activation, the per-frame lists, deferred destruction (engine internals).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <exception>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

/// Marks whose callback is running, for error reports and for tasks started inside it.
class CallbackScope {
public:
    explicit CallbackScope(const Object* context);
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    const Object* _previous;
};

/// Defers Awake and OnEnable of everything activated while it lives, then runs them in creation order
/// (per object in hierarchy order, Awake then OnEnable per component). Scene loading and template
/// instantiation build their whole tree inside one batch.
class ActivationBatch {
public:
    ActivationBatch();
    ~ActivationBatch();
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;
};

/// What the content system tells of an error's context for its log line.
struct ErrorContext {
    /// Added to the line: the component type, its file and what it lacks (" (Crowd in <file>; unset: A)").
    std::string Detail;
    /// The content file the context was built from; empty for an object made in code.
    std::string Source;
};

class World {
public:
    World();
    ~World();

    // Lifecycle steps of the frame.
    void RunStarts();
    void RunUpdates();
    void ProcessDestroyed();
    /// Sends OnApplicationQuit to every awake component of every active object.
    void SendApplicationQuit();
    /// Destroys every object of every scene, with their callbacks.
    void DestroyAll();

    // Called by the object model.
    void Activated(GameObject& object);
    void Deactivated(GameObject& object);
    void ComponentEnabled(Component& component);
    void ComponentDisabled(Component& component);
    void QueueDestroy(Object& object);
    /// How many objects have been destroyed so far (counted when Destroy is called): a cache of raw
    /// pointers to objects checks its handles again once this changed.
    std::uint64_t DestroyRequests() const { return _destroyRequests; }
    void AddRoot(GameObject& object, std::shared_ptr<GameObject> owner, Scene& scene);

    int UpdateCount() const;
    bool IsBatching() const { return _batchDepth > 0; }

    /// Logs an exception that escaped a callback of `context`, with what content tells of it. The same error
    /// again (the same message from the same content file, or from the same object made in code) is logged
    /// once per engine: a mistake in a template fails every instance every frame.
    static void ReportException(const Object* context, const std::exception& error);
    /// As above, for a context that is gone: only its name is known.
    static void ReportException(std::string_view name, const std::exception& error);
    using ErrorDescriber = ErrorContext (*)(const Object& context, const std::exception& error);
    /// Set by the content system, which knows the files and fields of what it builds.
    static void SetErrorDescriber(ErrorDescriber describer);
    static std::string CurrentContextName();
    static const Object* CurrentContext();

private:
    friend class ActivationBatch;
    friend class CallbackScope;
    void ActivateTree(GameObject& object);
    void EnableOne(Component& component);
    void DisableOne(Component& component);
    void AddUpdate(Component& component);
    void RemoveUpdate(Component& component);
    void CompactUpdates();
    void FinishDestroy(GameObject& object);
    void FinishDestroy(Component& component);
    template <class F>
    static void Guarded(Component& component, F&& call);
    /// Logs `line` unless the running engine has logged an error under `key` before.
    static void ReportOnce(const std::string& key, const std::string& line);

    int _batchDepth = 0;
    std::vector<Ref<GameObject>> _pendingActivation;
    std::vector<Component*> _updates;
    bool _updatesDirty = false;
    std::vector<Ref<Component>> _startQueue;
    std::vector<std::shared_ptr<Object>> _destroyQueue;
    std::vector<std::shared_ptr<Object>> _destroying; // room for the round being destroyed
    std::unordered_set<std::string> _reportedErrors;
    std::uint64_t _destroyRequests = 0;
};

} // namespace engine
