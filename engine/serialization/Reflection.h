// Field reflection: each record and component lists its fields once, in declaration order, through one
// visitor. The JSON writer, the JSON reader and content loading all work from that list.
//
//   struct GameData {
//       std::int32_t TotalMoney = 0;
//       std::string CurrentScene = "Level 1";
//       void Reflect(FieldVisitor& v) {
//           v("TotalMoney", TotalMoney);
//           v("CurrentScene", CurrentScene);
//           v("MinMoneyReward", MinMoneyReward, {"MoneyReward"}); // also read under its former name
//       }
//   };
//
// Field kinds: 32-bit ints, floats, bools, strings (std::optional<std::string> for one that can be absent),
// enums, the math value types, nested records, std::vector / std::array, std::map keyed by string or int,
// references (Ref<T>, TemplateRef<T>, AssetRef<T>) and owned polymorphic records (std::unique_ptr<Base>).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

class FieldVisitor;

/// A readable name for a C++ type (demangled), used in error messages.
std::string DemangledName(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
    if constexpr (requires { T::TypeName; })
        return std::string(T::TypeName);
    else
        return DemangledName(typeid(T));
}

// ---- type-erased access to compound fields (plain function tables, copyable by value) ----

struct EnumName {
    std::string_view Name;
    std::int64_t Value;
};

struct EnumOps {
    std::int64_t (*Get)(const void* target);
    /// False when the value does not fit the enum's underlying type.
    bool (*Set)(void* target, std::int64_t value);
    std::span<const EnumName> (*Names)();
    std::string (*TypeName)();
};
struct EnumAccess {
    void* Target;
    const EnumOps* Ops;
};

struct RecordAccess {
    void* Target;
    void (*Reflect)(void* target, FieldVisitor& visitor);
    std::string (*TypeName)();
};

struct ListOps {
    std::size_t (*Size)(const void* target);
    void (*Clear)(void* target);
    /// Makes room for element `count` (the number read so far); false when a fixed-size list is full.
    bool (*Append)(void* target, std::size_t count);
    /// Calls the visitor once, with an empty name, for element `index`.
    void (*Element)(void* target, std::size_t index, FieldVisitor& visitor);
    /// Zero for a growable list.
    std::size_t FixedSize;
};
struct ListAccess {
    void* Target;
    const ListOps* Ops;
};

struct DictionaryOps {
    std::size_t (*Size)(const void* target);
    void (*Clear)(void* target);
    /// Inserts (or replaces with a default) the value under `key` and visits it; FormatException for a key
    /// that does not convert to the key type.
    void (*Insert)(void* target, std::string_view key, FieldVisitor& visitor);
    /// Visits every entry in key order, the key text as the field name.
    void (*ForEach)(void* target, FieldVisitor& visitor);
};
struct DictionaryAccess {
    void* Target;
    const DictionaryOps* Ops;
};

enum class ReferenceKind { SceneObject, Template, Asset };

struct ReferenceOps {
    ReferenceKind Kind;
    std::string (*TypeName)();
    bool (*IsNull)(const void* target);
    void (*Clear)(void* target);
    /// Scene objects: the object itself, its transform, or its first component of the referenced type;
    /// false (and unchanged) when the object has none.
    bool (*AssignObject)(void* target, GameObject& object);
    /// Scene objects: the referenced object's scene object (for writing paths).
    GameObject* (*GetObject)(const void* target);
    /// Templates and assets: assigns a loaded one; false when it does not fit the referenced type.
    bool (*AssignShared)(void* target, const std::shared_ptr<const void>& value, std::string_view name);
    /// Templates and assets: the name it was loaded under.
    std::string (*GetName)(const void* target);
    /// Assets: the record type looked up.
    std::type_index (*AssetType)();
};
struct ReferenceAccess {
    void* Target;
    const ReferenceOps* Ops;
};

struct OwnedOps {
    /// The registered type name of the held object; empty when absent.
    std::string (*HeldTypeName)(const void* target);
    /// Replaces the held object by a new one of the named type; false for an unknown name.
    bool (*Create)(void* target, std::string_view typeName);
    void (*Clear)(void* target);
    /// The held object's fields (call only when present).
    RecordAccess (*Held)(void* target);
    std::string (*BaseName)();
};
struct OwnedAccess {
    void* Target;
    const OwnedOps* Ops;
};

/// One field: a pointer to a scalar or a type-erased handle to a compound value.
using Field =
    std::variant<std::int32_t*, float*, bool*, std::string*, std::optional<std::string>*, EnumAccess,
                 RecordAccess, ListAccess, DictionaryAccess, ReferenceAccess, OwnedAccess>;

template <class T>
struct FieldTraits {
    static_assert(sizeof(T) == 0, "this type has no reflection: give it a Reflect(FieldVisitor&) member");
};

template <class T>
concept Reflectable = requires {
    FieldTraits<T>::Make(std::declval<T&>());
};

/// Names a field was stored under before (string literals, at most three). The readers take a member of a
/// former name for the field when the record has no member of its current name; the writer writes only the
/// current name.
class FormerNames {
public:
    FormerNames() = default;
    /// ArgumentException for more than three names.
    FormerNames(std::initializer_list<std::string_view> names);
    std::span<const std::string_view> Names() const { return {_names.data(), _count}; }
    bool Empty() const { return _count == 0; }

private:
    std::array<std::string_view, 3> _names{};
    std::size_t _count = 0;
};

/// The one visitor: records call it with each field's name and a reference to the field.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void operator()(std::string_view name, T& value) {
        Visit(name, FieldTraits<T>::Make(value), {});
    }
    /// A field that older files hold under other names: v("MinMoneyReward", MinMoneyReward, {"MoneyReward"}).
    template <class T>
    void operator()(std::string_view name, T& value, const FormerNames& formerNames) {
        Visit(name, FieldTraits<T>::Make(value), formerNames);
    }
    /// The type-erased form, for generic code.
    virtual void Visit(std::string_view name, const Field& field, const FormerNames& formerNames) = 0;
};

/// A visitor that keeps the fields it is shown, in order.
class FieldCollector final : public FieldVisitor {
public:
    struct Entry {
        std::string_view Name;
        Field Value;
        FormerNames Former;
    };
    void Visit(std::string_view name, const Field& field, const FormerNames& formerNames) override {
        Fields.push_back({name, field, formerNames});
    }
    std::vector<Entry> Fields;
};

/// The field handle of any reflectable value.
template <class T>
Field MakeField(T& value) {
    return FieldTraits<T>::Make(value);
}

/// The fields of a record, in declaration order.
std::vector<FieldCollector::Entry> CollectFields(const RecordAccess& record);

// ---- scalars ----

template <>
struct FieldTraits<std::int32_t> {
    static Field Make(std::int32_t& v) { return &v; }
};
template <>
struct FieldTraits<float> {
    static Field Make(float& v) { return &v; }
};
template <>
struct FieldTraits<bool> {
    static Field Make(bool& v) { return &v; }
};
template <>
struct FieldTraits<std::string> {
    static Field Make(std::string& v) { return &v; }
};
template <>
struct FieldTraits<std::optional<std::string>> {
    static Field Make(std::optional<std::string>& v) { return &v; }
};

// ---- enums: written as their number; read from a number or, when names are declared, a name ----
//
// Declare names with a free function found by argument-dependent lookup:
//   std::span<const EnumName> EnumNames(Ease);

template <class E>
concept HasEnumNames = requires(E e) {
    { EnumNames(e) } -> std::convertible_to<std::span<const EnumName>>;
};

template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
    using U = std::underlying_type_t<E>;
    static std::int64_t Get(const void* t) { return static_cast<std::int64_t>(*static_cast<const E*>(t)); }
    static bool Set(void* t, std::int64_t v) {
        if constexpr (std::is_signed_v<U>) {
            if (v < static_cast<std::int64_t>(std::numeric_limits<U>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<U>::max()))
                return false;
        } else {
            if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<U>::max())
                return false;
        }
        *static_cast<E*>(t) = static_cast<E>(static_cast<U>(v));
        return true;
    }
    static std::span<const EnumName> Names() {
        if constexpr (HasEnumNames<E>)
            return EnumNames(E{});
        else
            return {};
    }
    static constexpr EnumOps Ops{&Get, &Set, &Names, &TypeNameOf<E>};
    static Field Make(E& v) { return EnumAccess{&v, &Ops}; }
};

// ---- records: any type with a Reflect(FieldVisitor&) member ----

template <class T>
concept HasReflectMember = requires(T& t, FieldVisitor& v) {
    t.Reflect(v);
};

template <class T>
requires HasReflectMember<T> &&(!std::is_base_of_v<Object, T>)struct FieldTraits<T> {
    static void Reflect(void* t, FieldVisitor& v) { static_cast<T*>(t)->Reflect(v); }
    static Field Make(T& v) { return RecordAccess{&v, &Reflect, &TypeNameOf<T>}; }
};

/// The record handle of a reflectable record.
template <class T>
RecordAccess MakeRecord(T& value) {
    return std::get<RecordAccess>(FieldTraits<T>::Make(value));
}

// The math value types are records of their components.
inline void ReflectValue(FieldVisitor& v, Vector2& o) {
    v("x", o.x);
    v("y", o.y);
}
inline void ReflectValue(FieldVisitor& v, Vector3& o) {
    v("x", o.x);
    v("y", o.y);
    v("z", o.z);
}
inline void ReflectValue(FieldVisitor& v, Vector4& o) {
    v("x", o.x);
    v("y", o.y);
    v("z", o.z);
    v("w", o.w);
}
inline void ReflectValue(FieldVisitor& v, Vector2Int& o) {
    v("x", o.x);
    v("y", o.y);
}
inline void ReflectValue(FieldVisitor& v, Vector3Int& o) {
    v("x", o.x);
    v("y", o.y);
    v("z", o.z);
}
inline void ReflectValue(FieldVisitor& v, Quaternion& o) {
    v("x", o.x);
    v("y", o.y);
    v("z", o.z);
    v("w", o.w);
}
inline void ReflectValue(FieldVisitor& v, Color& o) {
    v("r", o.r);
    v("g", o.g);
    v("b", o.b);
    v("a", o.a);
}
inline void ReflectValue(FieldVisitor& v, Rect& o) {
    v("x", o.x);
    v("y", o.y);
    v("width", o.width);
    v("height", o.height);
}

template <class T>
concept ValueRecord = requires(FieldVisitor& v, T& t) {
    ReflectValue(v, t);
};

template <ValueRecord T>
struct FieldTraits<T> {
    static void Reflect(void* t, FieldVisitor& v) { ReflectValue(v, *static_cast<T*>(t)); }
    static Field Make(T& v) { return RecordAccess{&v, &Reflect, &TypeNameOf<T>}; }
};

// ---- lists ----

template <class T>
requires Reflectable<T> &&(!std::is_same_v<T, bool>)struct FieldTraits<std::vector<T>> {
    using V = std::vector<T>;
    static std::size_t Size(const void* t) { return static_cast<const V*>(t)->size(); }
    static void Clear(void* t) { static_cast<V*>(t)->clear(); }
    static bool Append(void* t, std::size_t) {
        static_cast<V*>(t)->emplace_back();
        return true;
    }
    static void Element(void* t, std::size_t i, FieldVisitor& v) { v("", (*static_cast<V*>(t))[i]); }
    static constexpr ListOps Ops{&Size, &Clear, &Append, &Element, 0};
    static Field Make(V& v) { return ListAccess{&v, &Ops}; }
};

template <class T, std::size_t N>
requires Reflectable<T> &&(N > 0) struct FieldTraits<std::array<T, N>> {
    using A = std::array<T, N>;
    static std::size_t Size(const void*) { return N; }
    static void Clear(void* t) { static_cast<A*>(t)->fill(T{}); }
    static bool Append(void*, std::size_t count) { return count < N; }
    static void Element(void* t, std::size_t i, FieldVisitor& v) { v("", (*static_cast<A*>(t))[i]); }
    static constexpr ListOps Ops{&Size, &Clear, &Append, &Element, N};
    static Field Make(A& v) { return ListAccess{&v, &Ops}; }
};

// ---- dictionaries keyed by member name ----

/// Parses a dictionary key; FormatException when it is not a 32-bit integer.
std::int32_t ParseIntKey(std::string_view key);

template <class K, class T>
requires Reflectable<T> &&
    (std::is_same_v<K, std::string> || std::is_same_v<K, std::int32_t>)struct FieldTraits<std::map<K, T>> {
    using M = std::map<K, T>;
    static std::size_t Size(const void* t) { return static_cast<const M*>(t)->size(); }
    static void Clear(void* t) { static_cast<M*>(t)->clear(); }
    static void Insert(void* t, std::string_view key, FieldVisitor& v) {
        auto& map = *static_cast<M*>(t);
        T* slot;
        if constexpr (std::is_same_v<K, std::string>)
            slot = &(map[std::string(key)] = T{});
        else
            slot = &(map[ParseIntKey(key)] = T{});
        v("", *slot);
    }
    static void ForEach(void* t, FieldVisitor& v) {
        for (auto& [key, value] : *static_cast<M*>(t)) {
            if constexpr (std::is_same_v<K, std::string>)
                v(key, value);
            else
                v(std::to_string(key), value);
        }
    }
    static constexpr DictionaryOps Ops{&Size, &Clear, &Insert, &ForEach};
    static Field Make(M& v) { return DictionaryAccess{&v, &Ops}; }
};

// ---- scene object references ----

template <class T>
requires std::is_base_of_v<Object, T>
struct FieldTraits<Ref<T>> {
    static std::string TypeName() { return TypeNameOf<T>(); }
    static bool IsNull(const void* t) { return static_cast<const Ref<T>*>(t)->Get() == nullptr; }
    static void Clear(void* t) { *static_cast<Ref<T>*>(t) = nullptr; }
    static bool AssignObject(void* t, GameObject& object) {
        T* found = nullptr;
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>)
            found = &object;
        else if constexpr (std::is_same_v<T, Transform>)
            found = &object.GetTransform();
        else
            found = object.GetComponent<T>();
        if (found == nullptr)
            return false;
        *static_cast<Ref<T>*>(t) = found;
        return true;
    }
    static GameObject* GetObject(const void* t) {
        T* object = static_cast<const Ref<T>*>(t)->Get();
        if constexpr (std::is_base_of_v<Component, T>)
            return object != nullptr ? &object->GetGameObject() : nullptr;
        else if constexpr (std::is_same_v<T, GameObject>)
            return object;
        else if (auto* component = dynamic_cast<Component*>(object))
            return &component->GetGameObject();
        else
            return dynamic_cast<GameObject*>(object);
    }
    static constexpr ReferenceOps Ops{ReferenceKind::SceneObject,
                                      &TypeName,
                                      &IsNull,
                                      &Clear,
                                      &AssignObject,
                                      &GetObject,
                                      nullptr,
                                      nullptr,
                                      nullptr};
    static Field Make(Ref<T>& v) { return ReferenceAccess{&v, &Ops}; }
};

} // namespace engine
