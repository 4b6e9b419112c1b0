// A fresh persistent data folder for one test, removed afterwards.
#pragma once

#include "engine/io/Files.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// Makes a uniquely named folder under the system's temp directory and keeps the engine's
// persistent data path on it while the object lives. Slot(1) is Data/SaveData_1.save inside it.
// Copying is ruled out because the destructor deletes the folder.
class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "startup_test_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        _path = pattern;
        engine::Files::SetPersistentDataPath(_path);
    }
    ~TempDataFolder() {
        engine::Files::SetPersistentDataPath("");
        engine::Files::SetBeforeRenameHook({});
        // With an error code, a failed delete is ignored instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::string& Path() const { return _path; }
    std::string SaveFolder() const { return _path + "/Data"; }
    std::string Slot(int slot) const { return SaveFolder() + "/SaveData_" + std::to_string(slot) + ".save"; }

private:
    std::string _path;
};
