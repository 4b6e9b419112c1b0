// Scene-object helpers: get-or-add a component, destroy all children, find a transform by name.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <string_view>

namespace Tessal {

/// Extension operations on scene objects and transforms. An absent (null or destroyed) first argument raises
/// engine::NullReferenceException before anything is looked up, added or destroyed.
struct MObjectExtensions {
    MObjectExtensions() = delete;

    /// The T on `obj`, or a new T added to it when it has none (destroyed ones count as none).
    template <class T>
    static T& GetOrAddComponent(engine::GameObject* obj) {
        engine::GameObject& object = engine::Deref(obj);
        if (T* found = object.GetComponent<T>())
            return *found;
        return object.AddComponent<T>();
    }

    /// Destroys the scene object of every direct child of `parent` at the end of the frame; `parent` stays.
    static void DestroyChildren(engine::Transform* parent);
    /// Breadth-first from `aParent` itself: the first transform whose object name equals `aName` exactly, or
    /// nullptr.
    static engine::Transform* FindDeepChild(engine::Transform* aParent, std::string_view aName);
};

} // namespace Tessal
