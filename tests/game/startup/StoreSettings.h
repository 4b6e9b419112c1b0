// Points the save store at a settings file of the test's own, with a known pass phrase.
#pragma once

#include "engine/io/Files.h"
#include "game/startup/TessalSaveToJson.h"

#include <cstdlib>
#include <filesystem>
#include <string>

class StoreSettings {
public:
    static constexpr const char* PassPhrase = "mnbvcxzlkjhgfdsapoiu";

    StoreSettings() {
        std::string pattern = (std::filesystem::temp_directory_path() / "store_settings_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        _folder = pattern;
        _previous = Tessal::TessalSaveToJson::SettingsFile();
        Write(std::string("{\"PassPhrase\": \"") + PassPhrase + "\"}");
    }
    ~StoreSettings() {
        Tessal::TessalSaveToJson::SetSettingsFile(_previous);
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    StoreSettings(const StoreSettings&) = delete;
    StoreSettings& operator=(const StoreSettings&) = delete;

    std::string FileName() const { return _folder + "/SaveStore.json"; }
    /// Replaces the settings file's text; the store reads it again at its next use.
    void Write(const std::string& text) {
        engine::Files::WriteAllText(FileName(), text);
        Tessal::TessalSaveToJson::SetSettingsFile(FileName());
    }
    void Remove() {
        std::filesystem::remove(FileName());
        Tessal::TessalSaveToJson::SetSettingsFile(FileName());
    }

private:
    std::string _folder;
    std::string _previous;
};
