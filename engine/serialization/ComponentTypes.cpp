/*
 * Holds two process-wide registries, one for component types and one for asset record types, each
 * searchable by name and by C++ type. Registration goes through CheckFree, which keeps names and
 * types paired one to one, and then fills both maps of the table. Lookups return pointers to
 * entries that stay registered for the rest of the run, since nothing here removes one. The tables
 * take no lock.
 */
#include "engine/serialization/ComponentTypes.h"

#include "engine/serialization/AssetTypes.h"

#include <map>

namespace engine {

namespace {

// ByName owns the entries and ByType points at the same objects; holding them by unique_ptr keeps
// their addresses fixed. The transparent std::less<> lets a string_view be looked up without
// building a string.
struct ComponentTables {
    std::map<std::string, std::unique_ptr<ComponentTypes::Entry>, std::less<>> ByName;
    std::map<std::type_index, ComponentTypes::Entry*> ByType;
};
ComponentTables& Components() {
    // Created on the first call, so registering also works from another source file's static
    // initialization.
    static ComponentTables tables;
    return tables;
}

struct AssetTables {
    std::map<std::string, std::unique_ptr<AssetTypes::Entry>, std::less<>> ByName;
    std::map<std::type_index, AssetTypes::Entry*> ByType;
};
AssetTables& Assets() {
    static AssetTables tables;
    return tables;
}

// Throws if the name belongs to another type or the type to another name. With T registered as
// "A", registering T as "B" fails the second test, while T as "A" again passes both and the caller
// then returns early, keeping the existing entry.
template <class Tables>
void CheckFree(Tables& t, const std::string& name, std::type_index type, const char* what) {
    if (auto it = t.ByName.find(name); it != t.ByName.end() && it->second->Type != type)
        throw InvalidOperationException(std::string("The ") + what + " type name '" + name +
                                        "' is already registered for another type");
    if (auto it = t.ByType.find(type); it != t.ByType.end() && it->second->Name != name)
        throw InvalidOperationException(std::string("The ") + what + " type '" + name +
                                        "' is already registered as '" + it->second->Name + "'");
}

} // namespace

const std::shared_ptr<Component>& ComponentTypes::Entry::Prototype() const {
    // Made on first use and then kept, so registering a type constructs no component.
    if (!_prototype)
        _prototype = Create();
    return _prototype;
}

void ComponentTypes::Add(const std::string& name, std::type_index type,
                         std::function<std::shared_ptr<Component>()> create,
                         void (*reflect)(Component&, FieldVisitor&)) {
    auto& t = Components();
    CheckFree(t, name, type, "component");
    if (t.ByName.contains(name))
        return;
    auto entry = std::make_unique<Entry>(name, type, std::move(create), reflect);
    // The raw pointer has to be taken before the next line moves the entry away.
    t.ByType.emplace(type, entry.get());
    t.ByName.emplace(name, std::move(entry));
}

void ComponentTypes::AddCheck(std::type_index type, std::string field,
                              std::function<std::string(const Component&)> reason) {
    auto& t = Components();
    auto it = t.ByType.find(type);
    if (it == t.ByType.end())
        throw InvalidOperationException("A bound on the field '" + field +
                                        "' of a type that is not registered");
    std::vector<Entry::Check>& checks = it->second->Checks;
    for (Entry::Check& check : checks)
        if (check.Field == field) {
            // Replaced in place, so the check keeps its position in the order the checks run.
            check.Reason = std::move(reason);
            return;
        }
    checks.push_back({std::move(field), std::move(reason)});
}

const ComponentTypes::Entry* ComponentTypes::Find(std::string_view name) {
    auto& t = Components();
    auto it = t.ByName.find(name);
    return it == t.ByName.end() ? nullptr : it->second.get();
}

const ComponentTypes::Entry* ComponentTypes::Of(const Component& component) {
    auto& t = Components();
    // typeid on a reference gives the dynamic type, matched exactly: an unregistered class derived
    // from a registered one finds nothing, not its base's entry.
    auto it = t.ByType.find(std::type_index(typeid(component)));
    return it == t.ByType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentTypes::Names() {
    std::vector<std::string> names;
    for (auto& [name, entry] : Components().ByName)
        names.push_back(name);
    return names;
}

void ComponentTypes::Reflect(Component& component, FieldVisitor& visitor) {
    if (const Entry* entry = Of(component))
        entry->Reflect(component, visitor);
}

void AssetTypes::Add(const std::string& name, std::type_index type,
                     std::function<std::pair<std::shared_ptr<void>, RecordAccess>()> create) {
    auto& t = Assets();
    CheckFree(t, name, type, "asset");
    if (t.ByName.contains(name))
        return;
    auto entry = std::make_unique<Entry>(Entry{name, type, std::move(create)});
    t.ByType.emplace(type, entry.get());
    t.ByName.emplace(name, std::move(entry));
}

const AssetTypes::Entry* AssetTypes::Find(std::string_view name) {
    auto& t = Assets();
    auto it = t.ByName.find(name);
    return it == t.ByName.end() ? nullptr : it->second.get();
}

const AssetTypes::Entry* AssetTypes::Find(std::type_index type) {
    auto& t = Assets();
    auto it = t.ByType.find(type);
    return it == t.ByType.end() ? nullptr : it->second;
}

std::vector<std::string> AssetTypes::Names() {
    std::vector<std::string> names;
    for (auto& [name, entry] : Assets().ByName)
        names.push_back(name);
    return names;
}

} // namespace engine
