// Holder of the one live game record. Read it through GameEnvironment::Data at each use; start-up and
// SaveManager::ResetData replace it as a whole.
#pragma once

#include "game/startup/GameData.h"

#include <string>

class GameEnvironment {
public:
    GameEnvironment() = delete;

    /// The live record; a default one from the first use on.
    static inline GameData Data{};

    /// A scene that start-up loads in place of the saved level, which stays as it is (the command line's
    /// --play); empty: none.
    static inline std::string SceneToPlay;
};
