// Asset record types by name: shared records (upgrade definitions, text presets, materials, clips, effect
// lists) that asset files hold and content references by the asset's name.
//
//   AssetTypes::Register<IncrementalUpgradeSO>("IncrementalUpgradeSO");
#pragma once

#include "engine/core/Exceptions.h"
#include "engine/serialization/Reflection.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class AssetTypes {
public:
    struct Entry {
        std::string Name;
        std::type_index Type;
        /// A new record with its constructor's values, and its fields.
        std::function<std::pair<std::shared_ptr<void>, RecordAccess>()> Create;
    };

    template <class T>
    requires Reflectable<T> && std::is_default_constructible_v<T>
    static void Register(const std::string& name) {
        Add(name, std::type_index(typeid(T)), [] {
            auto record = std::make_shared<T>();
            RecordAccess fields = std::get<RecordAccess>(MakeField(*record));
            return std::pair<std::shared_ptr<void>, RecordAccess>(std::move(record), fields);
        });
    }
    static const Entry* Find(std::string_view name);
    static const Entry* Find(std::type_index type);
    static std::vector<std::string> Names();

private:
    static void Add(const std::string& name, std::type_index type,
                    std::function<std::pair<std::shared_ptr<void>, RecordAccess>()> create);
};

} // namespace engine
