// Points the running engine's content at a folder of the test's own whose SaveStore asset holds a known
// pass phrase.
#pragma once

#include "engine/io/Files.h"
#include "engine/serialization/Content.h"
#include "game/GameTypes.h"

#include <cstdlib>
#include <filesystem>
#include <string>

class StoreSettings {
public:
    static constexpr const char* PassPhrase = "mnbvcxzlkjhgfdsapoiu";

    StoreSettings() {
        RegisterGameTypes();
        std::string pattern = (std::filesystem::temp_directory_path() / "store_settings_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        _folder = pattern;
        engine::Files::CreateDirectory(_folder + "/assets");
        WriteFields(std::string("{\"PassPhrase\": \"") + PassPhrase + "\"}");
    }
    ~StoreSettings() {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    StoreSettings(const StoreSettings&) = delete;
    StoreSettings& operator=(const StoreSettings&) = delete;

    std::string FileName() const { return _folder + "/assets/SaveStore.json"; }
    /// Replaces the asset file's text; the content is read again at its next use.
    void Write(const std::string& text) {
        engine::Files::WriteAllText(FileName(), text);
        engine::Content::Current().SetRoot(_folder);
    }
    void WriteFields(const std::string& fields) {
        Write("{\"Type\": \"SaveStoreSettings\", \"Fields\": " + fields + "}");
    }
    void Remove() {
        std::filesystem::remove(FileName());
        engine::Content::Current().SetRoot(_folder);
    }

private:
    std::string _folder;
};
