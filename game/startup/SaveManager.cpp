#include "game/startup/SaveManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/startup/GameEnvironment.h"
#include "game/startup/TessalSaveToJson.h"

#include <string>

using Tessal::TessalSaveToJson;

namespace {

// The reader's reasons may quote the file (a number's digits): a log line keeps this many bytes of one.
constexpr std::size_t REASON_LENGTH = 300;

} // namespace

void SaveManager::Awake() {
    Restore();
}

void SaveManager::Start() {
    StartCoroutine(AutoSaveRoutine());
}

void SaveManager::OnApplicationQuit() {
    // The last chance to keep this run's progress: a failure is one clear line and a non-zero exit status.
    try {
        Save();
    } catch (const std::exception& e) {
        engine::Log::Error(Name() + ": progress not saved on quit: " + e.what());
        engine::Engine::Current().SetExitCode(1);
    }
}

void SaveManager::Restore() {
    try {
        if (Encrypted)
            TessalSaveToJson::LoadSettings();
        std::optional<GameData> record;
        if (TessalSaveToJson::SaveExists(SLOT_ONE))
            record = TessalSaveToJson::LoadData<GameData>(SLOT_ONE, Encrypted);
        else if (TessalSaveToJson::SlotBlocked(SLOT_ONE))
            throw engine::IOException("a folder has the save file's name");
        GameEnvironment::Data = record ? std::move(*record) : GameData();
    } catch (const TessalSaveToJson::SettingsError& e) {
        // Not the file's fault: it stays where it is, and saves fail until the settings are mended.
        engine::Log::Error(Name() + ": " + e.what());
    } catch (const std::exception& e) {
        _setAsideBeforeSave = true;
        engine::Log::Error(Name() + ": Save slot " + std::to_string(SLOT_ONE) +
                           " could not be loaded; playing on a new record, and the file will be moved aside "
                           "before the next save: " +
                           engine::Log::Shortened(e.what(), REASON_LENGTH));
    }
}

void SaveManager::Save() {
    if (_setAsideBeforeSave) {
        if (TessalSaveToJson::SaveExists(SLOT_ONE) || TessalSaveToJson::SlotBlocked(SLOT_ONE)) {
            const std::string kept = TessalSaveToJson::SetAside(SLOT_ONE);
            engine::Log::Info("Moved the save that could not be loaded to " + kept);
        }
        _setAsideBeforeSave = false;
    }
    TessalSaveToJson::SaveData(GameEnvironment::Data, SLOT_ONE, Encrypted);
}

void SaveManager::ResetData() {
    GameEnvironment::Data = GameData();
}

engine::Routine SaveManager::AutoSaveRoutine() {
    if (!AutoSave)
        co_return;
    bool warned = false;
    while (true) {
        float period = AutoSaveEverySeconds;
        if (!(period > 0)) { // NaN too
            if (!warned)
                engine::Log::Warning(Name() + ": AutoSaveEverySeconds is not positive; saving every " +
                                     std::to_string(static_cast<int>(AUTO_SAVE_FLOOR)) + " s instead");
            warned = true;
            period = AUTO_SAVE_FLOOR;
        } else {
            warned = false;
        }
        co_yield engine::WaitForSeconds{period};
        if (OnAutoSave.HasSubscribers())
            OnAutoSave.Raise();
        // A failed save (a full disk, say) is logged and tried again at the next period.
        try {
            Save();
        } catch (const std::exception& e) {
            engine::Log::Error(Name() + ": timed save failed; trying again at the next period: " + e.what());
        }
    }
}
