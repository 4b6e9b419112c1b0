// Owned polymorphic records (std::unique_ptr<Base>), created by registered type name.
//
//   PolymorphicTypes<FeedbackEffect>::Register<ScalePunchEffect>("ScalePunch");
//
// In JSON such a value is an object whose first member "$type" names the type, followed by its fields.
#pragma once

#include "engine/core/Exceptions.h"
#include "engine/serialization/Reflection.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

template <class Base>
class PolymorphicTypes {
public:
    /// Registers `Derived` under `name`. Registering the same pair again is harmless; another type under
    /// a taken name raises InvalidOperationException.
    template <class Derived>
    requires std::is_base_of_v<Base, Derived> && std::is_default_constructible_v<Derived>
    static void Register(const std::string& name) {
        auto& r = Registry();
        if (auto it = r.ByName.find(name); it != r.ByName.end()) {
            if (it->second.Type != std::type_index(typeid(Derived)))
                throw InvalidOperationException("The type name '" + name + "' is already registered for " +
                                                TypeNameOf<Base>());
            return;
        }
        r.ByName.emplace(name, Entry{std::type_index(typeid(Derived)),
                                     [] { return std::unique_ptr<Base>(std::make_unique<Derived>()); }});
        r.ByType.emplace(std::type_index(typeid(Derived)), name);
    }
    /// A new object of the named type, or nullptr for an unknown name.
    static std::unique_ptr<Base> Create(std::string_view name) {
        auto& r = Registry();
        auto it = r.ByName.find(std::string(name));
        return it == r.ByName.end() ? nullptr : it->second.Factory();
    }
    /// The registered name of the object's dynamic type; empty when it is not registered.
    static std::string NameOf(const Base& value) {
        auto& r = Registry();
        auto it = r.ByType.find(std::type_index(typeid(value)));
        return it == r.ByType.end() ? std::string() : it->second;
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (auto& [name, entry] : Registry().ByName)
            names.push_back(name);
        return names;
    }

private:
    struct Entry {
        std::type_index Type;
        std::function<std::unique_ptr<Base>()> Factory;
    };
    struct Tables {
        std::map<std::string, Entry> ByName;
        std::map<std::type_index, std::string> ByType;
    };
    static Tables& Registry() {
        static Tables tables;
        return tables;
    }
};

template <class Base>
requires HasReflectMember<Base> && std::has_virtual_destructor_v<Base>
struct FieldTraits<std::unique_ptr<Base>> {
    using P = std::unique_ptr<Base>;
    static std::string HeldTypeName(const void* t) {
        const P& p = *static_cast<const P*>(t);
        if (!p)
            return {};
        std::string name = PolymorphicTypes<Base>::NameOf(*p);
        if (name.empty())
            throw InvalidOperationException(DemangledName(typeid(*p)) + " is not a registered " +
                                            TypeNameOf<Base>() + " type");
        return name;
    }
    static bool Create(void* t, std::string_view name) {
        P created = PolymorphicTypes<Base>::Create(name);
        if (!created)
            return false;
        *static_cast<P*>(t) = std::move(created);
        return true;
    }
    static void Clear(void* t) { static_cast<P*>(t)->reset(); }
    static void ReflectHeld(void* t, FieldVisitor& v) { static_cast<Base*>(t)->Reflect(v); }
    static RecordAccess Held(void* t) {
        Base* held = static_cast<P*>(t)->get();
        return RecordAccess{held, &ReflectHeld, &TypeNameOf<Base>};
    }
    static constexpr OwnedOps Ops{&HeldTypeName, &Create, &Clear, &Held, &TypeNameOf<Base>};
    static Field Make(P& v) { return OwnedAccess{&v, &Ops}; }
};

} // namespace engine
