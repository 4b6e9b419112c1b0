// The shipped level: customers and cars as content places them, played frame by frame.
#include "tests/game/crowd/CrowdEvents.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/serialization/Content.h"
#include "game/GameTypes.h"
#include "game/crowd/CrowdManager.h"
#include "game/crowd/CrowdSpawner.h"
#include "game/startup/GameEnvironment.h"
#include "game/startup/ServicesRuntimeInitialization.h"
#include "tests/support/EngineFixture.h"

using namespace crowdtest;
using engine::GameObject;
using engine::LogLevel;

namespace {

class LevelContentTest : public engine::testing::EngineTest {
public:
    LevelContentTest() {
        RegisterGameTypes();
        GameEnvironment::Data = GameData();
        engine::Content& content = engine::Content::Current();
        content.SetRoot(IDLESHOP_CONTENT_DIR);
        content.LoadManifest();
    }
    ~LevelContentTest() override {
        GameEnvironment::Data = GameData();
        CrowdManager::_crowdsSpawned.clear();
    }
};

TEST_F(LevelContentTest, CarsComeAndDropCustomersThatGather) {
    GetEngine().Scenes().LoadSceneNow("Level 1");
    for (const auto& e : Logs().Entries())
        ADD_FAILURE() << e.Message;
    CrowdListener& spawned = Listen(CrowdSpawner::OnCrowdSpawned);
    StepSeconds(12);
    EXPECT_GE(spawned.Seen.size(), 2u);
    EXPECT_EQ(CrowdManager::_crowdsSpawned.size(), spawned.Seen.size());
    for (const auto& e : Logs().Entries())
        ADD_FAILURE() << e.Message;
}

} // namespace
