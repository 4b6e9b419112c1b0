// Ties the live record GameEnvironment::Data to save slot 1: restores it when created, saves it every
// AutoSaveEverySeconds of game time when AutoSave is on, and saves it when the application quits. A failed
// timed save is logged and tried again a period later; a failed quit save is logged and sets the engine's
// exit status to 1.
#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Multicast.h"

class SaveManager : public engine::Component {
public:
    /// Raised just before each timed save.
    static inline engine::Multicast<> OnAutoSave;

    /// The pause used when AutoSaveEverySeconds is not positive, in seconds.
    static constexpr float AUTO_SAVE_FLOOR = 1.0f;

    /// Writes GameEnvironment::Data to slot 1, scrambled when Encrypted. A slot file that failed to load at
    /// start-up is first moved aside.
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

    bool Encrypted = false;
    bool AutoSave = false;
    float AutoSaveEverySeconds = 0;
    static constexpr int SLOT_ONE = 1;

    bool _setAsideBeforeSave = false;
};
