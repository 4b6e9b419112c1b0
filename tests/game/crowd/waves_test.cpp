// The wave loop: its gate, the size of a wave, the random choice of spawners, the pause and its end.
#include "tests/game/crowd/CrowdEvents.h"
#include "tests/game/crowd/SpawnerScene.h"

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/crowd/CrowdManager.h"
#include "game/crowd/CrowdSpawnerManager.h"

#include <algorithm>
#include <limits>
#include <map>

using namespace crowdtest;
using engine::GameObject;
using engine::LogLevel;

namespace {

class WavesTest : public CrowdTest {
public:
    ~WavesTest() override { CrowdManager::_crowdsSpawned.clear(); }

    /// The wave manager's object, inactive as the level holds it, with `count` spots under it.
    void Scene(int count, const std::function<void(std::vector<Spot>&)>& more = {}) {
        Level([=, this] {
            GameObject& object = GameObject::Create("Spawners");
            object.SetActive(false);
            for (int i = 0; i < count; ++i)
                Spots.push_back(
                    MakeSpot(CustomerTemplate(), {float(i) * 6 - 6, 0, 10}, &object.GetTransform()));
            object.AddComponent<CrowdSpawnerManager>();
            Manager = &object;
            if (more)
                more(Spots);
        });
        // Customers drop and go at once: the waiting list is the test's to fill.
        Listen(CrowdSpawner::OnCrowdSpawned).Then = [](Crowd& c) { engine::Pool::Despawn(c); };
    }
    /// Spots whose visit started since the last call. A visit turns its car round at once and turns it
    /// back well before it ends, so a car that is turned now and was not is a new visit (a spawner freed
    /// and started again within one frame included).
    std::vector<int> Started() {
        std::vector<int> started;
        for (std::size_t i = 0; i < Spots.size(); ++i) {
            const bool turned = std::abs(Spots[i].Car->LocalRotation().y) > 0.9999f;
            if (turned && !WasBusy[i])
                started.push_back(int(i));
            WasBusy[i] = turned;
        }
        return started;
    }
    void Activate() {
        WasBusy.assign(Spots.size(), false);
        Manager->SetActive(true);
    }
    /// Fills the waiting list with `n` customers (the manager reads only its length).
    void Waiting(int n) {
        CrowdManager::_crowdsSpawned.clear();
        for (int i = 0; i < n; ++i)
            CrowdManager::_crowdsSpawned.emplace_back(Spots[0].Spawner->GetComponent<Crowd>());
    }

    std::vector<Spot> Spots;
    std::vector<bool> WasBusy;
    GameObject* Manager = nullptr;
};

TEST_F(WavesTest, TheFirstCarStartsBeforeAnyWaitThenOneEveryPausePlusItsWait) {
    Scene(1);
    Activate();
    EXPECT_TRUE(Started().empty()); // the loop starts before the first frame...
    StepFrames(1);
    EXPECT_EQ(Started(), (std::vector<int>{0})); // ...and its first pass starts the car at once
    const float first = engine::Time::TimeSinceStart();
    while (Started().empty() && engine::Time::TimeSinceStart() - first < 20)
        StepFrames(1);
    const float gap = engine::Time::TimeSinceStart() - first;
    EXPECT_GE(gap, 7.4f);
    EXPECT_LE(gap, 7.8f + 3 * engine::testing::TestWorld::FrameTime);
}

TEST_F(WavesTest, TheGateWaitsForAFreeSpawnerAndRoomInTheWaitingList) {
    Scene(2);
    GameEnvironment::Data.SpawnDelay = SPAWN_DELAY_FLOOR; // the pause ends while both are still busy
    Waiting(CrowdManager::CrowdLimit);
    Activate();
    StepSeconds(3);
    EXPECT_TRUE(Started().empty());
    Waiting(CrowdManager::CrowdLimit - 1); // 69: room for one more, and the whole wave starts
    GameEnvironment::Data.SpawnCarsAmount = 2;
    StepFrames(1);
    EXPECT_EQ(Started().size(), 1u);
    StepSeconds(0.85f);
    EXPECT_EQ(Started().size(), 1u);

    // Both busy: each pass is only the test; once one is free again the next car starts at once.
    Waiting(0);
    // A spawner freed by its exit sequence (after the tweens) is started again by the pass of that frame.
    std::vector<int> started;
    while (started.empty() && engine::Time::TimeSinceStart() < 30) {
        StepFrames(1);
        EXPECT_FALSE(Spots[0].Spawner->Available() || Spots[1].Spawner->Available());
        started = Started();
    }
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(WavesTest, ThreeCarsWithTwoFreeSpawnersStartBothInRandomOrderThenPause) {
    std::map<std::vector<int>, int> orders;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        Spots.clear();
        Scene(2);
        engine::Random::InitState(seed);
        GameEnvironment::Data.SpawnCarsAmount = 3;
        const float start = engine::Time::TimeSinceStart();
        Activate();
        std::vector<int> order;
        while (order.size() < 2 && engine::Time::TimeSinceStart() - start < 5) {
            StepFrames(1);
            for (int i : Started())
                order.push_back(i);
        }
        ASSERT_EQ(order.size(), 2u);
        const float last = engine::Time::TimeSinceStart();
        EXPECT_LE(last - start, 0.8f + 3 * engine::testing::TestWorld::FrameTime);
        ++orders[order];
        while (Started().empty() && engine::Time::TimeSinceStart() - last < 20)
            StepFrames(1);
        EXPECT_GE(engine::Time::TimeSinceStart() - last, 7.4f); // its random wait, then the pause
    }
    EXPECT_EQ(orders.size(), 2u); // both orders come up
}

TEST_F(WavesTest, OneCarWithThreeFreeSpawnersPicksEachAboutAThirdOfTheTime) {
    Scene(3); // the default pause outlasts a visit: all three are free at every pass
    GameEnvironment::Data.SpawnCarsAmount = 1;
    Activate();
    std::map<int, int> picks;
    int waves = 0;
    for (int step = 0; step < 20000 && waves < 150; ++step) {
        GetEngine().Step(0.1f);
        for (int i : Started()) {
            ++picks[i];
            ++waves;
        }
    }
    ASSERT_EQ(picks.size(), 3u);
    for (auto [spot, n] : picks)
        EXPECT_NEAR(n, 50, 15) << "spot " << spot;
}

TEST_F(WavesTest, APauseBelowTheFloorUnreadableOrBeyondAnyPlayLastsTheFloor) {
    for (float delay :
         {0.2f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::max(), SPAWN_DELAY_CEILING * 1.01f, 1e6f}) {
        SCOPED_TRACE(delay);
        Spots.clear();
        Scene(2);
        GameEnvironment::Data.SpawnDelay = delay;
        Activate();
        StepFrames(1);
        ASSERT_EQ(Started().size(), 1u);
        const float first = engine::Time::TimeSinceStart();
        while (Started().empty() && engine::Time::TimeSinceStart() - first < 20)
            StepFrames(1);
        const float gap = engine::Time::TimeSinceStart() - first;
        EXPECT_GE(gap, 0.4f + SPAWN_DELAY_FLOOR);
        EXPECT_LE(gap, 0.8f + SPAWN_DELAY_FLOOR + 3 * engine::testing::TestWorld::FrameTime);
    }
}

TEST_F(WavesTest, ALongPauseUpToTheCeilingIsPlayedAsStored) {
    Scene(2);
    GameEnvironment::Data.SpawnDelay = 20;
    Activate();
    StepFrames(1);
    ASSERT_EQ(Started().size(), 1u);
    const float first = engine::Time::TimeSinceStart();
    while (Started().empty() && engine::Time::TimeSinceStart() - first < 40)
        StepFrames(1);
    const float gap = engine::Time::TimeSinceStart() - first;
    EXPECT_GE(gap, 20.4f);
    EXPECT_LE(gap, 20.8f + 3 * engine::testing::TestWorld::FrameTime);
}

TEST_F(WavesTest, ADestroyedSpawnerIsLeftOutAndTheOthersGoOn) {
    Scene(2);
    GameEnvironment::Data.SpawnDelay = SPAWN_DELAY_FLOOR;
    Activate();
    engine::Object::Destroy(Spots[0].Spawner->GetGameObject());
    Spots.erase(Spots.begin()); // the test looks at the other one only: index 0 from now on
    WasBusy.erase(WasBusy.begin());
    StepFrames(1);
    std::vector<int> started;
    for (int i = 0; i < 900; ++i) {
        StepFrames(1);
        for (int s : Started())
            started.push_back(s);
    }
    EXPECT_GE(started.size(), 2u);
    EXPECT_TRUE(std::all_of(started.begin(), started.end(), [](int s) { return s == 0; }));
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(WavesTest, DestroyedDuringAPauseNoFurtherCarStarts) {
    Scene(2);
    Activate();
    StepFrames(1);
    ASSERT_EQ(Started().size(), 1u);
    StepSeconds(3);                   // in the pause
    engine::Object::Destroy(Manager); // the spawners go with it
    StepSeconds(10);
    EXPECT_EQ(GetEngine().Tasks().PendingCount(), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(WavesTest, DestroyedDuringTheOneFrameWaitTheLoopEnds) {
    Scene(1);
    Waiting(CrowdManager::CrowdLimit); // the gate fails: each pass is only the frame's wait
    Activate();
    StepFrames(3);
    engine::Object::Destroy(Manager);
    StepFrames(3);
    EXPECT_EQ(GetEngine().Tasks().PendingCount(), 0);
}

TEST_F(WavesTest, ASpawnerInactiveWhenTheManagerIsCreatedNeverTakesPart) {
    Scene(2, [](std::vector<Spot>& spots) { spots[1].Spawner->GetGameObject().SetActive(false); });
    GameEnvironment::Data.SpawnCarsAmount = 2;
    GameEnvironment::Data.SpawnDelay = SPAWN_DELAY_FLOOR;
    Activate();
    Spots[1].Spawner->GetGameObject().SetActive(true);
    EXPECT_TRUE(Spots[1].Spawner->Available());
    for (int i = 0; i < 300; ++i) {
        StepFrames(1);
        for (int s : Started())
            EXPECT_EQ(s, 0);
    }
}

TEST_F(WavesTest, AFailingSpawnerEndsTheLoopForGood) {
    Scene(1);
    SetField(*Spots[0].Spawner, "Model", engine::Ref<engine::Transform>());
    Activate(); // Awake logs the missing car; the first Do then fails and ends the loop
    StepFrames(2);
    EXPECT_TRUE(Logs().Contains("Object reference not set", LogLevel::Error));
    const int errors = Logs().Count(LogLevel::Error);
    StepSeconds(10);
    EXPECT_EQ(Logs().Count(LogLevel::Error), errors);
    EXPECT_EQ(GetEngine().Tasks().PendingCount(), 0);
}

} // namespace
