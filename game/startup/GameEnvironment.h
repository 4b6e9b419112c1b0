// Holder of the one live game record. Read it through GameEnvironment::Data at each use; start-up and
// SaveManager::ResetData replace it as a whole.
#pragma once

#include "game/startup/GameData.h"

class GameEnvironment {
public:
    GameEnvironment() = delete;

    /// The live record; a default one from the first use on.
    static inline GameData Data{};
};
