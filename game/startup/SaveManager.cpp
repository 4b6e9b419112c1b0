#include "game/startup/SaveManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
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
    if (_stopped)
        return;
    StartCoroutine(AutoSaveRoutine());
}

void SaveManager::OnApplicationQuit() {
    if (_stopped)
        return; // the reason was told at start-up, and nothing may be written
    // A game that stops on an error (a level that failed to load) keeps the last save that landed.
    if (engine::Engine::Current().ExitCode() != 0) {
        engine::Log::Info(Name() + ": the game stops on an error: not saving, the save file stays as it was");
        return;
    }
    // The last chance to keep this run's progress: a failure is one clear line and a non-zero exit status.
    try {
        Save();
    } catch (const std::exception& e) {
        engine::Log::Error(Name() + ": progress not saved on quit: " + e.what());
        engine::Engine::Current().SetExitCode(1);
    }
}

void SaveManager::Stop(const std::string& reason) {
    // Before the level starts: the player hears why, and nothing is played that could not be saved.
    _stopped = true;
    engine::Log::Error(Name() + ": " + reason);
    engine::Engine& engine = engine::Engine::Current();
    engine.SetExitCode(1);
    engine.RequestQuit();
}

void SaveManager::Restore() {
    // Hours of play would be lost at the first save: a folder that cannot take one is found now.
    try {
        TessalSaveToJson::CheckSaveFolder(SLOT_ONE);
    } catch (const engine::FileError& e) {
        Stop("the save folder '" + TessalSaveToJson::SaveFolder() + "' cannot take a save (" + e.Reason() +
             "); the game stops before it starts");
        return;
    }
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
    } catch (const engine::FileReadError& e) {
        // Not damaged, only unreadable now (permissions, a failing disk): it may hold hours of progress, so
        // it is neither moved nor played over.
        Stop("the save file '" + TessalSaveToJson::SlotFile(SLOT_ONE) + "' cannot be read (" + e.Reason() +
             "); the game stops, and the file stays as it is");
    } catch (const std::exception& e) {
        // Read, and not a record: damaged.
        _setAsideBeforeSave = true;
        engine::Log::Error(Name() + ": Save slot " + std::to_string(SLOT_ONE) +
                           " could not be loaded; playing on a new record, and the file will be moved aside "
                           "before the next save: " +
                           engine::Log::Shortened(e.what(), REASON_LENGTH));
    }
}

void SaveManager::Save() {
    if (_stopped)
        throw engine::InvalidOperationException(
            Name() + ": not saved: the game stopped at start-up, and the save file stays as it is");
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
