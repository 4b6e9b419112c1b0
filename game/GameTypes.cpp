// The game's content types, registered in one place.
#include "game/GameTypes.h"

#include "engine/serialization/AssetTypes.h"
#include "engine/serialization/ComponentTypes.h"
#include "game/crowd/BoxCrowdFormation.h"
#include "game/crowd/Crowd.h"
#include "game/crowd/CrowdManager.h"
#include "game/crowd/CrowdSpawner.h"
#include "game/crowd/CrowdSpawnerManager.h"
#include "game/crowd/Destroyer.h"
#include "game/crowd/EffectsManager.h"
#include "game/crowd/FormationRenderer.h"
#include "game/crowd/Obstacles.h"
#include "game/crowd/RadialCrowdFormation.h"
#include "game/floating_text/InteractivityManager.h"
#include "game/floating_text/InteractivityManager_UI.h"
#include "game/floating_text/UI_ParticleSystem.h"
#include "game/idle_kit/BasicIncrementalButton.h"
#include "game/idle_kit/BasicIncrementalButtonLogger.h"
#include "game/idle_kit/BasicIncrementalCounter.h"
#include "game/idle_kit/BasicIncrementalData.h"
#include "game/idle_kit/CoinRewardButton.h"
#include "game/idle_kit/IncrementalUpgradeSO.h"
#include "game/shop/OnBoarding.h"
#include "game/shop/Shop.h"
#include "game/shop/UpgradeCarsButton.h"
#include "game/shop/UpgradeParkingButton.h"
#include "game/shop/UpgradeShopButton.h"
#include "game/shop/UpradeVideo1Button.h"
#include "game/shop/Video1.h"
#include "game/startup/Level0Load.h"
#include "game/startup/LevelLoader.h"
#include "game/startup/SaveManager.h"
#include "game/startup/SaveStoreSettings.h"
#include "game/startup/TZQuillonSDKEvents.h"

// Each string is the name by which content refers to the type. It is written out by hand, so
// renaming a class does not rename it in content, and changing a string cuts off the content that
// still uses the old one. A new type needs both its include above and a line here, in the registry
// that fits: components sit on objects, assets are referred to.
void RegisterGameTypes() {
    using engine::AssetTypes;
    using engine::ComponentTypes;

    // Start-up, services and saved game state
    ComponentTypes::Register<LevelLoader>("LevelLoader");
    ComponentTypes::Register<Level0Load>("Level0Load");
    ComponentTypes::Register<SaveManager>("SaveManager");
    ComponentTypes::Register<TZQuillonSDKEvents>("TZQuillonSDKEvents");
    // Registered without its namespace: content says SaveStoreSettings, not
    // Tessal::SaveStoreSettings.
    AssetTypes::Register<Tessal::SaveStoreSettings>("SaveStoreSettings");

    // Idle-game kit
    AssetTypes::Register<IncrementalUpgradeSO>("IncrementalUpgradeSO");

    // Idle-game kit: the sample economy
    ComponentTypes::Register<BasicIncrementalData>("BasicIncrementalData");
    ComponentTypes::Register<BasicIncrementalButton>("BasicIncrementalButton");
    ComponentTypes::Register<BasicIncrementalButtonLogger>("BasicIncrementalButtonLogger");
    ComponentTypes::Register<BasicIncrementalCounter>("BasicIncrementalCounter");
    ComponentTypes::Register<CoinRewardButton>("CoinRewardButton");

    // Crowd simulation
    ComponentTypes::Register<Crowd>("Crowd");
    // CrowdManager listens to this type's OnCrowdDestroyed event and drops the customer from both
    // its waiting and its selected list.
    ComponentTypes::Register<Destroyer>("Destroyer");
    // Its OnCrowdSpawned event is how a new customer reaches CrowdManager, which sends it to a
    // gathering point unless the waiting list is full.
    ComponentTypes::Register<CrowdSpawner>("CrowdSpawner");
    // A scene that uses it has to fill CrowdTargets with at least four gathering points; Awake
    // logs an error otherwise.
    ComponentTypes::Register<CrowdManager>("CrowdManager");
    // CrowdManager gets this one through ServiceLocator, not through a scene reference, when a
    // customer is selected.
    ComponentTypes::Register<EffectsManager>("EffectsManager");
    ComponentTypes::Register<CrowdSpawnerManager>("CrowdSpawnerManager");
    ComponentTypes::Register<Obstacles>("Obstacles");

    // Crowd simulation: formation tool
    ComponentTypes::Register<BoxCrowdFormation>("BoxCrowdFormation");
    // Only the concrete formations are registered. BaseCrowdFormation has a pure virtual
    // EvaluatePoints and cannot be created.
    ComponentTypes::Register<RadialCrowdFormation>("RadialCrowdFormation");
    ComponentTypes::Register<FormationRenderer>("FormationRenderer");

    // Floating feedback texts
    ComponentTypes::Register<InteractivityManager_UI>("InteractivityManager_UI");
    ComponentTypes::Register<UI_ParticleSystem>("UI_ParticleSystem");
    ComponentTypes::Register<InteractivityManager>("InteractivityManager");

    // Shop, upgrades and progression
    ComponentTypes::Register<Shop>("Shop");
    ComponentTypes::Register<UpgradeCarsButton>("UpgradeCarsButton");
    ComponentTypes::Register<UpgradeParkingButton>("UpgradeParkingButton");
    ComponentTypes::Register<UpgradeShopButton>("UpgradeShopButton");
    // The string repeats the class's own spelling, "Uprade", and content has to use exactly that.
    ComponentTypes::Register<UpradeVideo1Button>("UpradeVideo1Button");
    ComponentTypes::Register<OnBoarding>("OnBoarding");
    ComponentTypes::Register<Video1>("Video1");
}
