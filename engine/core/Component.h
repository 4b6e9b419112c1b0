// Base of every script component, with the lifecycle callbacks the engine calls.
//
// Order: Awake (once, when the object is first active), OnEnable, Start (once, before the first frame,
// after the Awake and OnEnable of every object created with it), Update (each frame), OnTriggerEnter
// (physics step), OnDisable, OnDestroy, OnApplicationQuit.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Routine.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
public:
    Component();
    ~Component() override;

    const std::string& Name() const override;
    /// The scene object carrying this component; NullReferenceException once it has been freed.
    GameObject& GetGameObject() const {
        if (_gameObject == nullptr)
            throw NullReferenceException();
        return *_gameObject;
    }
    Transform& GetTransform() const;

    /// The component's own enabled flag.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    /// Starts a frame-stepped routine on this component; its first step runs before this returns. The
    /// routine stops for good when the object is deactivated or destroyed. On an inactive object nothing
    /// starts, an error is logged and the handle is empty.
    Coroutine StartCoroutine(std::shared_ptr<IRoutine> routine);
    Coroutine StartCoroutine(Routine routine);
    /// Stops a routine started on this component; an empty or finished handle does nothing.
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    /// A token that fires when this component or its object is destroyed.
    CancellationToken GetCancellationTokenOnDestroy();

    /// Keeps this component's storage alive while the returned pointer lives (it may still be destroyed).
    template <class T>
    std::shared_ptr<T> KeepAlive(T* self) {
        return std::static_pointer_cast<T>(std::const_pointer_cast<Object>(self->shared_from_this()));
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// The base Update takes the component off the per-frame list: only overrides are called each frame.
    virtual void Update() { _wantsUpdate = false; }
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

private:
    friend class EngineAccess;
    friend class GameObject;
    friend class World;
    friend class PhysicsWorld; // runs OnTriggerEnter in the physics step

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;
    bool _started = false;
    bool _startQueued = false;
    bool _wantsUpdate = true;
    int _updateSlot = -1;
    CancellationSource _destroySource;
};

} // namespace engine
