/*
 * Hands the name from SavedLevel to the registered LevelLoader; GetService throws if none is
 * registered by Start.
 */
#include "game/startup/Level0Load.h"

#include "game/startup/LevelLoader.h"
#include "game/startup/SavedLevel.h"
#include "game/startup/ServiceLocator.h"

void Level0Load::Start() {
    LevelLoader& loader = ServiceLocator::GetService<LevelLoader>();
    loader.LoadLevel(SavedLevel());
}
