// Holder of the sample records; nothing in the game uses it.
#pragma once

#include "game/startup/GameDataTest.h"
#include "game/startup/GameSettings.h"

class GameTestEnvironment {
public:
    GameTestEnvironment() = delete;

    static inline GameDataTest Data{};
    static inline GameSettings Settings{};
};
