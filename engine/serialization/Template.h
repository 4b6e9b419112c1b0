// Templates: object trees kept as data. Instantiating one builds a fresh tree from the data, with the
// references inside the template pointing into the new copy; the new objects' Awake and OnEnable run before
// Instantiate returns (inside an enclosing activation batch, such as a scene load, when that batch ends).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/serialization/ComponentTypes.h"
#include "engine/serialization/Reflection.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Template;

/// One component of an object entry: its registered type and its field values as written.
struct ComponentData {
    std::string Type;
    const ComponentTypes::Entry* Entry = nullptr;
    bool Enabled = true;
    nlohmann::ordered_json Fields = nlohmann::ordered_json::object();
};

/// One object entry of a scene or template file.
struct ObjectData {
    std::string Name = "GameObject";
    bool Active = true;
    std::int32_t Layer = 0;
    std::string Tag = "Untagged";
    Vector3 Position{};
    Vector3 Rotation{}; // Euler angles in degrees
    Vector3 Scale = Vector3::One();
    std::vector<ComponentData> Components;
    std::vector<ObjectData> Children;
    /// An instance of another template in place of components and children.
    std::shared_ptr<const Template> Instance;
};

class Template {
public:
    Template(std::string name, std::string file, ObjectData root);

    const std::string& Name() const { return _name; }
    /// The file it was read from, for error messages.
    const std::string& File() const { return _file; }
    const ObjectData& Root() const { return _root; }

    /// Whether the root object carries a T (always for GameObject and Transform).
    template <class T>
    bool RootHas() const {
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform> ||
                      std::is_same_v<T, Object>)
            return true;
        else if (_root.Instance)
            return _root.Instance->RootHas<T>();
        else {
            for (const ComponentData& c : _root.Components)
                if (c.Entry != nullptr && c.Entry->Is<T>())
                    return true;
            return false;
        }
    }

private:
    std::string _name;
    std::string _file;
    ObjectData _root;
};

/// A reference to a template whose root carries a T; in content, the template's name.
template <class T = GameObject>
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::nullptr_t) {}
    /// Wraps a loaded template; ArgumentException when its root has no T.
    explicit TemplateRef(std::shared_ptr<const Template> t) : _template(std::move(t)) {
        if (_template && !_template->RootHas<T>())
            throw ArgumentException("The template '" + _template->Name() + "' has no " + TypeNameOf<T>() +
                                    " on its root");
    }
    /// Any typed template is also a template of a scene object.
    template <class U>
    requires std::is_same_v<T, GameObject> &&
        (!std::is_same_v<U, GameObject>)TemplateRef(const TemplateRef<U>& other)
        : _template(other.Shared()) {}

    explicit operator bool() const { return _template != nullptr; }
    const Template* Get() const { return _template.get(); }
    /// The template; NullReferenceException when unset.
    const Template& operator*() const { return Checked(); }
    const Template* operator->() const { return &Checked(); }
    const std::shared_ptr<const Template>& Shared() const { return _template; }
    friend bool operator==(const TemplateRef& a, const TemplateRef& b) { return a._template == b._template; }

private:
    const Template& Checked() const {
        if (!_template)
            throw NullReferenceException();
        return *_template;
    }
    std::shared_ptr<const Template> _template;
};

template <class T>
struct FieldTraits<TemplateRef<T>> {
    using R = TemplateRef<T>;
    static std::string TypeName() { return TypeNameOf<T>(); }
    static bool IsNull(const void* t) { return !*static_cast<const R*>(t); }
    static void Clear(void* t) { *static_cast<R*>(t) = nullptr; }
    static bool AssignShared(void* t, const std::shared_ptr<const void>& value, std::string_view) {
        auto found = std::static_pointer_cast<const Template>(value);
        if (!found->RootHas<T>())
            return false;
        *static_cast<R*>(t) = R(std::move(found));
        return true;
    }
    static std::string GetName(const void* t) { return (*static_cast<const R*>(t))->Name(); }
    static std::type_index AssetType() { return typeid(Template); }
    static constexpr ReferenceOps Ops{ReferenceKind::Template, &TypeName, &IsNull,   &Clear, nullptr, nullptr,
                                      &AssignShared,           &GetName,  &AssetType};
    static Field Make(R& v) { return ReferenceAccess{&v, &Ops}; }
};

/// A copy of the template at its own placement, as a root of the active scene, named "<name>(Clone)".
GameObject& Instantiate(const TemplateRef<>& source);
/// A copy at a world position and rotation, under `parent` (or as a root).
GameObject& Instantiate(const TemplateRef<>& source, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
/// A copy under `parent`: with the template's placement as its local one, or, when `worldPositionStays`,
/// as its world one.
GameObject& Instantiate(const TemplateRef<>& source, Transform* parent, bool worldPositionStays = false);

/// The same, answering the root's T.
template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const TemplateRef<T>& source, Vector3 position,
                                                        Quaternion rotation, Transform* parent = nullptr) {
    return *Instantiate(TemplateRef<>(source), position, rotation, parent).GetComponent<T>();
}
template <class T>
requires std::is_base_of_v<Component, T> T&
Instantiate(const TemplateRef<T>& source, Transform* parent = nullptr, bool worldPositionStays = false) {
    return *Instantiate(TemplateRef<>(source), parent, worldPositionStays).GetComponent<T>();
}

} // namespace engine
