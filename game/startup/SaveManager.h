// Ties the live record GameEnvironment::Data to save slot 1: restores it when created, saves it every
// AutoSaveEverySeconds of game time when AutoSave is on, and saves it when the application quits. A failed
// timed save is logged and tried again a period later; a failed quit save is logged and sets the engine's
// exit status to 1. A save folder that cannot take a save, or a save file that is there but cannot be read,
// stops the game before it starts (one error line, exit status 1) and nothing is written; a game that stops
// on another error (exit status already set) does not save on quit either.
#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Multicast.h"

#include <string>

class SaveManager : public engine::Component {
public:
    /// Raised just before each timed save.
    static inline engine::Multicast<> OnAutoSave;

    /// The pause used when AutoSaveEverySeconds is not positive, in seconds.
    static constexpr float AUTO_SAVE_FLOOR = 1.0f;

    /// Writes GameEnvironment::Data to slot 1, scrambled when Encrypted. A slot file that failed to load at
    /// start-up is first moved aside. InvalidOperationException once the game has stopped at start-up.
    void Save();
    /// Replaces GameEnvironment::Data by a new record; saves nothing.
    void ResetData();

    /// The editor fields, in declaration order.
    template <class Visitor>
    void Reflect(Visitor& v) {
        v("Encrypted", Encrypted);
        v("AutoSave", AutoSave);
        v("AutoSaveEverySeconds", AutoSaveEverySeconds);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

private:
    engine::Routine AutoSaveRoutine();
    void Restore();
    /// Says why in one error line and ends the game before it starts, with exit status 1 and no save.
    void Stop(const std::string& reason);

    bool Encrypted = false;
    bool AutoSave = false;
    float AutoSaveEverySeconds = 0;
    static constexpr int SLOT_ONE = 1;

    bool _setAsideBeforeSave = false;
    bool _stopped = false;
};
