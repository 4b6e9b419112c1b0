// Two runs of one seeded scene, cars coming and the pointer sweeping, end with the same customers at the
// same places, bit for bit.
#include "tests/game/crowd/SpawnerScene.h"

#include "engine/feedback/ScalePunchEffect.h"
#include "engine/render/Camera.h"
#include "game/crowd/CrowdManager.h"
#include "game/crowd/CrowdSpawnerManager.h"
#include "game/crowd/EffectsManager.h"

#include <cstring>

using namespace crowdtest;
using engine::GameObject;

namespace {

// Plays one scripted level twice from the same seed and compares the outcomes. RunScriptedLevel
// builds its own content folder and world, runs 1500 frames with a pointer sweep in the middle,
// and copies the active customers' places and states and the number of selections into a Snapshot.
// Shared data is set before the world is built and put back after it is gone, so the second run
// starts as the first did. Anything that varies between runs, such as an unseeded draw or an order
// based on addresses, can show up as a difference.
struct Snapshot {
    std::vector<Vector3> Positions;
    std::vector<int> States;
    int Selected = 0;
};

Snapshot RunScriptedLevel() {
    engine::Log::SetConsoleEnabled(false);
    GameEnvironment::Data = GameData();
    GameEnvironment::Data.SpawnDelay = SPAWN_DELAY_FLOOR;
    GameEnvironment::Data.SpawnCarsAmount = 2;
    GameEnvironment::Data.SpawnPeopleAmount = 3;
    engine::testing::ContentFolder files;
    // Declared outside the inner block, as is the content folder, because both must outlive the
    // world that is destroyed at its end.
    Snapshot result;
    {
        // Both runs pass the same seed, without which their random draws would differ.
        engine::testing::TestWorld world(7);
        RegisterGameTypes();
        engine::Content::Current().SetRoot(files.Root());
        WriteCustomer(files);
        auto customer = engine::TemplateRef<Crowd>(engine::Content::Current().FindTemplate("Customer"));
        auto selections = std::make_shared<std::vector<float>>();
        world.LoadScene("Level", [&] {
            GameObject::Create("Floor").AddComponent<engine::NavMeshSurface>().Size = {40, 0, 40};
            GameObject& camera = GameObject::Create("Main Camera");
            camera.SetTag(engine::Camera::MainCameraTag);
            camera.GetTransform().SetPosition({0, 16, -12});
            camera.GetTransform().SetEulerAngles({50, 0, 0});
            camera.AddComponent<engine::Camera>();
            GameObject& manager = GameObject::Create("Crowd Manager");
            std::vector<engine::Ref<engine::Transform>> points;
            for (float x : {-6.0f, -2.0f, 2.0f, 6.0f}) {
                GameObject& point = GameObject::Create("Gathering", &manager.GetTransform());
                point.GetTransform().SetPosition({x, 0, 0});
                points.emplace_back(point.GetTransform());
            }
            auto& crowdManager = manager.AddComponent<CrowdManager>();
            SetField(crowdManager, "CrowdTargets", points);
            SetField(crowdManager, "BuyTarget", Vector3{0, 0, 8});
            crowdManager.SphereRadius = 0.6f;
            GameObject& effects = GameObject::Create("EffectsManager");
            auto& player = Recorder(effects, selections);
            player.Effects.push_back(std::make_unique<engine::ScalePunchEffect>());
            SetField(effects.AddComponent<EffectsManager>(), "SelectedCrowd",
                     engine::Ref<engine::FeedbackPlayer>(player));
            GameObject& spawners = GameObject::Create("Spawners");
            for (float x : {-8.0f, 8.0f})
                MakeSpot(customer, {x, 0, -10}, &spawners.GetTransform());
            spawners.AddComponent<CrowdSpawnerManager>();
        });
        // At 60 frames a second this is 25 s of play, which leaves 9 s after the sweep for the
        // selected customers to walk on.
        for (int frame = 0; frame < 1500; ++frame) {
            // From 10 s to 16 s the pointer sweeps to and fro over the gathering points.
            if (frame >= 600 && frame < 960) {
                // Time comes from the frame number, not a clock, so both runs sweep alike. At
                // frame 645, t is 0.75 and x is about 7, just past the outermost gathering point
                // at 6.
                const float t = float(frame - 600) / 60.0f;
                const Vector3 over{7 * std::sin(t * 2.1f), 1, 0.5f * std::cos(t * 1.3f)};
                // The sweep is laid out in world space at a height of 1 and projected, so it stays
                // over the customers if the camera is moved.
                const Vector3 screen = engine::Deref(engine::Camera::Main()).WorldToScreenPoint(over);
                world.HoldPointer({screen.x, screen.y});
            } else if (frame == 960) {
                world.ReleasePointer();
            }
            world.StepFrames(1);
        }
        // Customers are stored in the order of the scene's roots, so a different order also counts
        // as a difference. Inactive ones, such as those waiting in the pool, are left out.
        for (const auto& root : world.GetEngine().Scenes().ActiveScene().Roots())
            if (const Crowd* c = root->GetComponent<Crowd>(); c != nullptr && root->ActiveSelf()) {
                result.Positions.push_back(root->GetTransform().Position());
                result.States.push_back(int(c->State()));
            }
        result.Selected = int(selections->size());
    }
    GameEnvironment::Data = GameData();
    // The list is static and still refers to customers of the destroyed world; it must be empty
    // before another run.
    CrowdManager::_crowdsSpawned.clear();
    engine::Log::SetConsoleEnabled(true);
    return result;
}

TEST(CrowdDeterminism, TwoSeededRunsEndWithTheSameCustomersBitForBit) {
    const Snapshot first = RunScriptedLevel();
    const Snapshot second = RunScriptedLevel();
    // Two empty runs would match as well, so these minimums make sure there is something to
    // compare.
    ASSERT_GE(first.Positions.size(), 10u); // cars came
    EXPECT_GE(first.Selected, 5);           // the sweep selected some
    ASSERT_EQ(first.Positions.size(), second.Positions.size());
    EXPECT_EQ(first.Selected, second.Selected);
    EXPECT_EQ(first.States, second.States);
    // Comparing bytes is stricter than comparing floats: 0 and -0 are equal as numbers but differ
    // here. The size check above must come first, since the length is taken from the first run
    // alone.
    EXPECT_EQ(std::memcmp(first.Positions.data(), second.Positions.data(),
                          first.Positions.size() * sizeof(Vector3)),
              0);
}

} // namespace
