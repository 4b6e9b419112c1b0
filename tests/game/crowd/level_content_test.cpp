// The shipped level: customers and cars as content places them, played frame by frame.
#include "tests/game/crowd/CrowdEvents.h"

#include "engine/core/Log.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/ScalePunchEffect.h"
#include "engine/render/Camera.h"
#include "engine/serialization/Content.h"
#include "game/crowd/CrowdManager.h"
#include "game/crowd/CrowdSpawner.h"
#include "game/crowd/Destroyer.h"
#include "game/crowd/EffectsManager.h"
#include "game/shop/Shop.h"
#include "game/startup/GameEnvironment.h"
#include "game/startup/ServicesRuntimeInitialization.h"
#include "tests/game/ShippedContentTest.h"
#include "tests/game/startup/FieldSetter.h"

#include "engine/io/Files.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <unistd.h>

using namespace crowdtest;
using engine::GameObject;
using engine::LogLevel;

namespace {

class LevelContentTest : public ShippedContentTest {
public:
    LevelContentTest() {
        // A game past its onboarding: the waves run from the start and the tutorial group is gone.
        GameEnvironment::Data.OnBoardingDone = true;
        // The level's service, as the start-up's Services instance gives it.
        GameObject& effects = GameObject::Create("EffectsManager");
        GameObject::DontDestroyOnLoad(effects);
        auto& pop = effects.AddComponent<engine::FeedbackPlayer>();
        pop.Effects.push_back(std::make_unique<engine::ScalePunchEffect>());
        SetField(effects.AddComponent<EffectsManager>(), "SelectedCrowd",
                 engine::Ref<engine::FeedbackPlayer>(pop));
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

TEST_F(LevelContentTest, SweptCustomersShopAtTheDoorAndLeaveThroughTheExit) {
    GetEngine().Scenes().LoadSceneNow("Level 1");
    CrowdListener& shopping = Listen(Shop::OnCrowdShopping);
    CrowdListener& gone = Listen(Destroyer::OnCrowdDestroyed);
    StepSeconds(10);
    ASSERT_GE(CrowdManager::_crowdsSpawned.size(), 2u);
    // Hold the pointer over the first waiting customers in turn, as a finger sweeping them.
    const engine::Camera& camera = engine::Deref(engine::Camera::Main());
    const std::vector<engine::Ref<Crowd>> waiting = CrowdManager::_crowdsSpawned;
    for (const engine::Ref<Crowd>& c : waiting) {
        if (!c)
            continue;
        const engine::Vector3 at =
            camera.WorldToScreenPoint(c->GetTransform().Position() + engine::Vector3{0, 1, 0});
        World.HoldPointer({at.x, at.y});
        StepFrames(2);
    }
    StepSeconds(4); // held: they all reach the door
    World.ReleasePointer();
    StepFrames(1);
    EXPECT_GE(shopping.Seen.size(), waiting.size());
    StepSeconds(20); // the shop's paths lead them out behind it
    EXPECT_GE(gone.Seen.size(), waiting.size());
    for (const auto& e : Logs().Entries())
        if (e.Level == LogLevel::Error)
            ADD_FAILURE() << e.Message;
}

// A content mistake that fails every customer's every frame: one line naming the object, the component, the
// template file and the fields left unset, not one a customer a frame.
TEST_F(LevelContentTest, ACustomerTemplateWhoseCrowdHasNoFieldsIsOneLineNamingItsFileAndFields) {
    const std::string root =
        (std::filesystem::temp_directory_path() / ("level-content-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(root);
    std::filesystem::copy(IDLESHOP_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
    const std::string customer = root + "/templates/Customer.json";
    auto json = nlohmann::ordered_json::parse(engine::Files::ReadAllText(customer));
    for (auto& component : json.at("Components"))
        if (component.at("Type") == "Crowd")
            component.erase("Fields");
    engine::Files::WriteAllText(customer, json.dump(2));
    engine::Content::Current().SetRoot(root);
    engine::Content::Current().LoadManifest();

    GetEngine().Scenes().LoadSceneNow("Level 1");
    Listen(CrowdSpawner::OnCrowdSpawned);
    StepSeconds(12);
    std::filesystem::remove_all(root);
    std::vector<std::string> nullErrors;
    for (const auto& e : Logs().Entries())
        if (e.Level == LogLevel::Error && e.Message.find("Object reference not set") != std::string::npos)
            nullErrors.push_back(e.Message);
    ASSERT_FALSE(nullErrors.empty());
    EXPECT_LE(nullErrors.size(), 3u) << nullErrors.size() << " lines, the first: " << nullErrors.front();
    bool named = false;
    for (const std::string& line : nullErrors)
        named = named || (line.find("Crowd in " + customer) != std::string::npos &&
                          line.find("WalkingAnimation") != std::string::npos);
    EXPECT_TRUE(named) << nullErrors.front();
}

} // namespace
