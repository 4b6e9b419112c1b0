// Level events for the analytics bridge. Nothing in the game raises them.
#pragma once

#include "engine/core/Multicast.h"

class LevelEnvironment {
public:
    LevelEnvironment() = delete;

    static inline engine::Multicast<> OnLevelLoaded;
    static inline engine::Multicast<> OnLevelStarted;
    static inline engine::Multicast<> OnLevelWinStarted;
    static inline engine::Multicast<> OnLevelWinCompleted;
    static inline engine::Multicast<> OnLevelFailStarted;
};
