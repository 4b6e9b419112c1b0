// Root of every engine object, and Ref<T>, the weak handle that tests as absent once its object is destroyed.
#pragma once

#include "engine/core/Exceptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The object's name (a component answers with its scene object's name).
    virtual const std::string& Name() const = 0;
    std::uint64_t InstanceId() const { return _instanceId; }
    /// True from the moment Destroy was called on this object or an ancestor.
    bool IsDestroyed() const { return _destroyed; }

    /// Destroys a scene object (with its children) or a component at the end of the frame. Handles to it
    /// test as absent at once. Destroying an absent or already destroyed object does nothing.
    static void Destroy(Object* object);
    static void Destroy(Object& object) { Destroy(&object); }

protected:
    friend class EngineAccess;
    bool _destroyed = false;

private:
    std::uint64_t _instanceId;
};

/// A weak handle to an engine object. It never owns; it reads as absent once the object is destroyed,
/// and dereferencing an absent handle raises NullReferenceException.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    Ref(T& object) { Reset(&object); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { Reset(other.Get()); }

    /// The object, or nullptr when absent.
    T* Get() const {
        if (_object == nullptr || _life.expired() || _object->IsDestroyed())
            return nullptr;
        return _object;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }
    /// True when both name the same object, or both are absent.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    /// The raw pointer this handle was made from, even after destruction (for identity only).
    const T* Identity() const { return _object; }

private:
    void Reset(T* object) {
        _object = object;
        if (object != nullptr)
            _life = static_cast<const Object*>(object)->weak_from_this();
    }
    T& Checked() const {
        T* p = Get();
        if (p == nullptr)
            throw NullReferenceException();
        return *p;
    }

    T* _object = nullptr;
    std::weak_ptr<const Object> _life;
};

/// Dereferences a possibly null pointer, raising NullReferenceException when it is null or destroyed.
template <class T>
T& Deref(T* object) {
    if (object == nullptr || object->IsDestroyed())
        throw NullReferenceException();
    return *object;
}

} // namespace engine
