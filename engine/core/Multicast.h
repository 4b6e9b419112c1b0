// Multicast callbacks: ordered subscriptions of an object and one of its member functions.
//
// Subscribe appends; Unsubscribe removes the most recently added equal subscription (a no-op when there is
// none); Raise calls, in order and synchronously, every subscription that existed when the raise began.
// A subscription added or removed during a raise counts from the next raise. A handler that throws ends
// the raise and the exception reaches the raiser. A virtual member function calls the object's override.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

template <class... Args>
class Multicast {
public:
    /// Subscribes `method` of `target`.
    template <class T>
    void Subscribe(T* target, void (T::*method)(Args...)) {
        _subscriptions.push_back(Make(target, method));
    }
    /// Subscribes a free function.
    void Subscribe(void (*function)(Args...)) { _subscriptions.push_back(Make(function)); }

    /// Removes the most recent subscription of `method` on `target`, if any.
    template <class T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) {
        Remove(Make(target, method));
    }
    void Unsubscribe(void (*function)(Args...)) { Remove(Make(function)); }

    /// Calls every current subscription in order.
    void Raise(Args... args) const {
        if (_subscriptions.empty())
            return;
        const std::vector<Subscription> snapshot = _subscriptions;
        for (const Subscription& s : snapshot) {
            if (s.Tracked && s.Life.expired())
                continue; // the subscriber's storage is gone: never call into freed memory
            s.Invoke(s, args...);
        }
    }

    bool HasSubscribers() const { return !_subscriptions.empty(); }
    int Count() const { return static_cast<int>(_subscriptions.size()); }
    void Clear() { _subscriptions.clear(); }

private:
    struct MethodBytes {
        alignas(std::max_align_t) unsigned char Bytes[2 * sizeof(void*)] = {};
    };
    struct Subscription {
        void* Target = nullptr;
        MethodBytes Method;
        const void* Kind = nullptr; // identifies the member-function type
        void (*Invoke)(const Subscription&, Args...) = nullptr;
        std::weak_ptr<const void> Life; // engine objects: skipped once their storage is gone
        bool Tracked = false;

        bool SameAs(const Subscription& o) const {
            return Target == o.Target && Kind == o.Kind &&
                   std::memcmp(Method.Bytes, o.Method.Bytes, sizeof(Method.Bytes)) == 0;
        }
    };

    template <class T>
    static const void* KindOf() {
        static const char tag = 0;
        return &tag;
    }

    template <class T>
    static Subscription Make(T* target, void (T::*method)(Args...)) {
        using Method = void (T::*)(Args...);
        static_assert(sizeof(Method) <= sizeof(MethodBytes::Bytes), "member function pointer too large");
        Subscription s;
        s.Target = static_cast<void*>(target);
        std::memcpy(s.Method.Bytes, &method, sizeof(Method));
        s.Kind = KindOf<Method>();
        s.Invoke = [](const Subscription& self, Args... args) {
            Method m;
            std::memcpy(&m, self.Method.Bytes, sizeof(Method));
            (static_cast<T*>(self.Target)->*m)(args...);
        };
        if constexpr (std::is_base_of_v<Object, T>) {
            s.Life = target->weak_from_this();
            s.Tracked = !s.Life.expired();
        }
        return s;
    }

    static Subscription Make(void (*function)(Args...)) {
        using Function = void (*)(Args...);
        Subscription s;
        std::memcpy(s.Method.Bytes, &function, sizeof(Function));
        s.Kind = KindOf<Function>();
        s.Invoke = [](const Subscription& self, Args... args) {
            Function f;
            std::memcpy(&f, self.Method.Bytes, sizeof(Function));
            f(args...);
        };
        return s;
    }

    void Remove(const Subscription& key) {
        for (auto it = _subscriptions.rbegin(); it != _subscriptions.rend(); ++it) {
            if (it->SameAs(key)) {
                _subscriptions.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<Subscription> _subscriptions;
};

} // namespace engine
