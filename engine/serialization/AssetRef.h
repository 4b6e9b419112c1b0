// A reference to a shared asset record, loaded once and referenced by name in content.
#pragma once

#include "engine/core/Exceptions.h"
#include "engine/serialization/Reflection.h"

#include <memory>
#include <string>

namespace engine {

// Pairs a shared asset with its content name. The name may be empty while the asset is set, as
// when Renderer::SetMaterial assigns one from code.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    // Implicit, so that assigning nullptr resets both asset and name; FieldTraits::Clear relies on
    // this.
    AssetRef(std::nullptr_t) {}
    AssetRef(std::shared_ptr<T> asset, std::string name) : _asset(std::move(asset)), _name(std::move(name)) {}

    explicit operator bool() const { return _asset != nullptr; }
    T* Get() const { return _asset.get(); }
    /// The asset; NullReferenceException when unset.
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }
    const std::shared_ptr<T>& Shared() const { return _asset; }
    /// The name it was loaded under.
    const std::string& Name() const { return _name; }
    // Compares the pointers only: two unset references are equal whatever their names, and two
    // copies of one asset differ.
    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a._asset == b._asset; }

private:
    T& Checked() const {
        if (!_asset)
            throw NullReferenceException();
        return *_asset;
    }
    std::shared_ptr<T> _asset;
    std::string _name;
};

// Lets reflection handle the reference through untyped pointers. Each void pointer must address an
// AssetRef of exactly this T, since the casts are unchecked.
template <class T>
struct FieldTraits<AssetRef<T>> {
    using R = AssetRef<T>;
    static std::string TypeName() { return TypeNameOf<T>(); }
    static bool IsNull(const void* t) { return !*static_cast<const R*>(t); }
    static void Clear(void* t) { *static_cast<R*>(t) = nullptr; }
    // The resolver has matched the type already.
    static bool AssignShared(void* t, const std::shared_ptr<const void>& value, std::string_view name) {
        *static_cast<R*>(t) =
            R(std::static_pointer_cast<T>(std::const_pointer_cast<void>(value)), std::string(name));
        return true;
    }
    static std::string GetName(const void* t) { return static_cast<const R*>(t)->Name(); }
    // typeid ignores a top-level const, so a reference to const Sprite reports the same type as
    // one to Sprite.
    static std::type_index AssetType() { return typeid(T); }
    // The entries are positional, so their order must follow the members of ReferenceOps.
    static constexpr ReferenceOps Ops{ReferenceKind::Asset, &TypeName, &IsNull,   &Clear, nullptr, nullptr,
                                      &AssignShared,        &GetName,  &AssetType};
    // The field holds the address of v, so v must outlive its use.
    static Field Make(R& v) { return ReferenceAccess{&v, &Ops}; }
};

} // namespace engine
