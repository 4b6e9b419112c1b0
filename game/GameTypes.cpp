// The game's content types, registered in one place.
#include "game/GameTypes.h"

#include "engine/serialization/AssetTypes.h"
#include "engine/serialization/ComponentTypes.h"
#include "game/startup/SaveManager.h"
#include "game/startup/SaveStoreSettings.h"

void RegisterGameTypes() {
    using engine::AssetTypes;
    using engine::ComponentTypes;

    // Start-up, services and saved game state
    ComponentTypes::Register<SaveManager>("SaveManager");
    AssetTypes::Register<Tessal::SaveStoreSettings>("SaveStoreSettings");
}
