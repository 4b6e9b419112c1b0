// Numbered save slots under the persistent data folder: a record as indented JSON, optionally scrambled
// with MEncrypt, one file per slot ("<data>/Data/SaveData_<slot>.save"), written through an atomic replace.
#pragma once

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/startup/MJsonExtensions.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tessal {

class TessalSaveToJson {
public:
    TessalSaveToJson() = default;

    /// Slots that LoadDataAllData scans: 0 to SLOTS - 1.
    static constexpr int SLOTS = 10;
    /// A slot file larger than this is refused (engine::IOException) instead of read; a record takes a
    /// few hundred bytes.
    static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;

    /// The store's settings (the pass phrase) are missing or malformed. The message names the settings file
    /// and the field, never the value.
    class SettingsError : public engine::InvalidOperationException {
    public:
        using engine::InvalidOperationException::InvalidOperationException;
    };

    /// Writes `saveData` to the slot's file, scrambled when `isEncrypted`. The previous file stays whole
    /// when the write fails; failures raise engine::IOException.
    template <class T>
    static void SaveData(const T& saveData, int slot, bool isEncrypted) {
        StartSlot(slot);
        PrepareSaveFolder();
        WriteSlot(slot, MJsonExtensions::ToJson(saveData, true), isEncrypted);
    }

    /// Reads the slot's record; no record when the file is missing (logged), empty or null. Malformed or
    /// mistyped text, a file over MAX_FILE_BYTES and file-system errors raise.
    template <class T>
    static std::optional<T> LoadData(int slot, bool wasEncrypted) {
        StartSlot(slot);
        if (!SaveExists(slot)) {
            engine::Log::Info("Save doesn't exists");
            return std::nullopt;
        }
        try {
            return Parse<T>(ReadSlot(slot, wasEncrypted), wasEncrypted);
        } catch (const MJsonExtensions::SerializationException&) {
            engine::Log::Info("Failed to load file");
            return std::nullopt;
        }
    }

    /// Reads every existing slot from 0 to SLOTS - 1, in slot order (absent records included).
    template <class T>
    static std::vector<std::optional<T>> LoadDataAllData(bool wasEncrypted) {
        std::vector<std::optional<T>> records;
        for (int slot = 0; slot < SLOTS; ++slot) {
            StartSlot(slot);
            if (!SaveExists(slot))
                continue;
            try {
                records.push_back(Parse<T>(ReadSlot(slot, wasEncrypted), wasEncrypted));
            } catch (const MJsonExtensions::SerializationException&) {
                engine::Log::Error("Failed to load file");
            }
        }
        return records;
    }

    /// Whether the slot's file exists.
    static bool SaveExists(int slot);

    /// Creates the save folder and proves that it can take the slot's file now (a temporary of a save's
    /// size written, flushed and removed). engine::FileError naming the folder otherwise: read-only, full,
    /// no permission, a file in its place.
    static void CheckSaveFolder(int slot);
    /// The save folder (for messages).
    static std::string SaveFolder() { return GetSavePath(); }
    /// The slot's file (for messages).
    static std::string SlotFile(int slot) { return SlotPath(slot); }

    /// Whether something that is not a file (a folder) stands where the slot's file belongs.
    static bool SlotBlocked(int slot);
    /// Moves whatever holds the slot's name to "<file>.bad", or ".bad.2", ".bad.3"... when taken, and
    /// returns the new path. engine::IOException when the move fails.
    static std::string SetAside(int slot);

    /// The content asset that holds the store's settings (SaveStoreSettings).
    static constexpr std::string_view SETTINGS_ASSET = "SaveStore";
    /// Reads and checks the settings now (they are otherwise read at first use); SettingsError when they are
    /// missing or malformed.
    static void LoadSettings();

private:
    static constexpr std::string_view DIRECTORY = "Data";
    static constexpr std::string_view FILE_NAME = "/SaveData_";
    static constexpr std::string_view EXTENSION = ".save";

    /// The pass phrase, from the settings asset (the content system reads it once, at first use).
    static std::u16string PASSWORD();

    static std::string GetSavePath();
    /// The slot file as tested for existence.
    static std::string GetFullPath(int slot);
    static bool DirectoryExists(const std::string& savePath);
    /// The slot file as written and read.
    static std::string SlotPath(int slot);

    /// Reads the record. Unscrambled text that is no JSON at all was scrambled otherwise: the error then
    /// keeps the member but not the text, which would give away pass-phrase letters. Text that unscrambled
    /// into JSON is the player's record, and its error names the member and the type as a plain file's does.
    template <class T>
    static std::optional<T> Parse(std::string_view text, bool wasEncrypted) {
        try {
            return MJsonExtensions::FromJson<T>(text);
        } catch (const engine::JsonException& e) {
            if (!wasEncrypted || WellFormed(text))
                throw;
            throw engine::JsonException(e.Member(),
                                        "the unscrambled text is not a valid record (scrambled with "
                                        "another pass phrase, or not scrambled)");
        }
    }

    /// Whether `text` is well-formed JSON, whatever its values.
    static bool WellFormed(std::string_view text);
    /// At the first use of a slot file in this run, removes the temporaries that a save cut short left
    /// beside it (only the store writes them, and their rename never happened).
    static void StartSlot(int slot);
    static void PrepareSaveFolder();
    static void WriteSlot(int slot, const std::string& json, bool isEncrypted);
    /// The slot file decoded to UTF-8 text (byte-order marks honoured), unscrambled when asked.
    static std::string ReadSlot(int slot, bool wasEncrypted);
};

} // namespace Tessal
