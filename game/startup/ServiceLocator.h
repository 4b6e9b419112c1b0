// A process-wide registry of scene services keyed by their exact type.
//
// A service is found only under the type it registered as (the type argument, not the run-time type).
// The registry does not own its entries; a service leaves it through its own disable hook.
#pragma once

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

class ServiceLocator {
public:
    ServiceLocator() = delete;

    /// The service registered under T; engine::Exception "Service T not found" when there is none.
    template <class T>
    static T& GetService() {
        auto it = Services().find(std::type_index(typeid(T)));
        if (it == Services().end())
            throw engine::Exception("Service " + TypeName(typeid(T)) + " not found");
        return *static_cast<T*>(it->second.Checked());
    }

    /// Registers `service` under T; engine::Exception "Service T already registered" when T has an entry.
    template <class T>
    static void RegisterService(T& service) {
        const std::type_index key(typeid(T));
        if (Services().contains(key))
            throw engine::Exception("Service " + TypeName(typeid(T)) + " already registered");
        Services().emplace(key, Entry::Of(service));
    }

    /// Removes T's entry, whatever it holds; engine::Exception "Service T wasn't registered" when absent.
    template <class T>
    static void UnRegisterService() {
        auto it = Services().find(std::type_index(typeid(T)));
        if (it == Services().end())
            throw engine::Exception("Service " + TypeName(typeid(T)) + " wasn't registered");
        Services().erase(it);
    }

    /// The printable name of a type: its full, demangled name (the bare class name for global classes).
    static std::string TypeName(const std::type_info& type);

private:
    // A plain reference; for engine objects the storage is tracked so that a stale entry reads as a null
    // reference instead of touching freed memory.
    struct Entry {
        void* Object = nullptr;
        std::weak_ptr<const void> Life;
        bool Tracked = false;

        template <class T>
        static Entry Of(T& service) {
            Entry entry;
            entry.Object = static_cast<void*>(&service);
            if constexpr (std::is_base_of_v<engine::Object, T>) {
                entry.Life = static_cast<const engine::Object&>(service).weak_from_this();
                entry.Tracked = !entry.Life.expired();
            }
            return entry;
        }
        void* Checked() const {
            if (Tracked && Life.expired())
                throw engine::NullReferenceException();
            return Object;
        }
    };

    static std::unordered_map<std::type_index, Entry>& Services();
};
