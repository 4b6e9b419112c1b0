// Component types by name, so that content files can create components the loader does not know at compile
// time. Each library registers its own types in one place (the engine's in RegisterEngineTypes()).
//
//   ComponentTypes::Register<Crowd>("Crowd");
//
// A registered type's editor-set fields are the ones its Reflect(FieldVisitor&) member lists (a type without
// one has none); a derived component's Reflect calls its base's first.
#pragma once

#include "engine/core/Component.h"
#include "engine/serialization/Reflection.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class ComponentTypes {
public:
    struct Entry {
        Entry(std::string name, std::type_index type, std::function<std::shared_ptr<Component>()> create,
              void (*reflect)(Component&, FieldVisitor&))
            : Name(std::move(name)), Type(type), Create(std::move(create)), Reflect(reflect) {}
        std::string Name;
        std::type_index Type;
        std::function<std::shared_ptr<Component>()> Create;
        void (*Reflect)(Component& component, FieldVisitor& visitor);
        /// A bound on a content value: the field, and what is wrong with a component's value (empty when
        /// it is within bounds).
        struct Check {
            std::string Field;
            std::function<std::string(const Component&)> Reason;
        };
        /// Checked once a content file's fields are read into a new component, in this order.
        std::vector<Check> Checks;
        /// True when instances of this type are also `T`s (a root component of a template of T).
        template <class T>
        bool Is() const {
            return dynamic_cast<const T*>(Prototype().get()) != nullptr;
        }
        const std::shared_ptr<Component>& Prototype() const;

    private:
        mutable std::shared_ptr<Component> _prototype;
    };

    /// Registers T under `name`. The same pair again is harmless; another type under a taken name (or the
    /// same type under a second name) raises InvalidOperationException.
    template <class T>
    requires std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>
    static void Register(const std::string& name) {
        Add(
            name, std::type_index(typeid(T)),
            [] { return std::shared_ptr<Component>(std::make_shared<T>()); }, &ReflectAs<T>);
    }
    /// Adds a bound on a registered type's content value: `reason` gives what is wrong with the value, or an
    /// empty text when it is within bounds. A content file whose value it refuses is a content error naming
    /// the file and the field. The same field again replaces its check.
    template <class T>
    static void AddCheck(std::string field, std::string (*reason)(const T&)) {
        AddCheck(std::type_index(typeid(T)), std::move(field),
                 [reason](const Component& c) { return reason(static_cast<const T&>(c)); });
    }
    /// The entry of that name, or nullptr.
    static const Entry* Find(std::string_view name);
    /// The entry of the component's dynamic type, or nullptr.
    static const Entry* Of(const Component& component);
    /// Every registered name, sorted.
    static std::vector<std::string> Names();
    /// The fields of a component of a registered type (none for an unregistered one).
    static void Reflect(Component& component, FieldVisitor& visitor);

private:
    template <class T>
    static void ReflectAs(Component& c, FieldVisitor& v) {
        if constexpr (HasReflectMember<T>)
            static_cast<T&>(c).Reflect(v);
    }
    static void Add(const std::string& name, std::type_index type,
                    std::function<std::shared_ptr<Component>()> create,
                    void (*reflect)(Component&, FieldVisitor&));
    static void AddCheck(std::type_index type, std::string field,
                         std::function<std::string(const Component&)> reason);
};

} // namespace engine
