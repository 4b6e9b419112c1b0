// Routine and component helpers on script components.
#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "utility/RoutineHandle.h"

#include <memory>

/// Extension operations whose first argument is the component they work on. An absent (null or destroyed)
/// component raises engine::NullReferenceException before anything is stopped, started or added.
struct MComponentExtensions {
    MComponentExtensions() = delete;

    /// Starts `routine` on `owner`; the returned handle is running when this returns.
    static std::shared_ptr<RoutineHandle> RunRoutine(engine::Component* owner,
                                                     std::shared_ptr<engine::IRoutine> routine);
    static std::shared_ptr<RoutineHandle> RunRoutine(engine::Component* owner, engine::Routine routine);
    /// Stops `running` (when present) on `owner`, then starts `routine` on it; no handle is made.
    static void RunRoutine(engine::Component* owner, const engine::Coroutine& running,
                           std::shared_ptr<engine::IRoutine> routine);
    static void RunRoutine(engine::Component* owner, const engine::Coroutine& running,
                           engine::Routine routine);

    /// The T on `obj`'s scene object, or a new T added there when it has none (destroyed ones count as none).
    template <class T>
    static T& GetOrAddComponent(engine::Component* obj) {
        engine::GameObject& object = engine::Deref(obj).GetGameObject();
        if (T* found = object.GetComponent<T>())
            return *found;
        return object.AddComponent<T>();
    }
};
