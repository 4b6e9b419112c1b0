#include "game/startup/Level0Load.h"

#include "game/startup/GameEnvironment.h"
#include "game/startup/LevelLoader.h"
#include "game/startup/ServiceLocator.h"

void Level0Load::Start() {
    LevelLoader& loader = ServiceLocator::GetService<LevelLoader>();
    loader.LoadLevel(GameEnvironment::Data.CurrentScene);
}
