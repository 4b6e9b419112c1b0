// A car visit: its timeline, the number of customers it drops, and its end when the spawner goes.
#include "tests/game/crowd/CrowdEvents.h"
#include "tests/game/crowd/SpawnerScene.h"

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/crowd/CrowdManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

using namespace crowdtest;
using engine::GameObject;
using engine::LogLevel;

namespace {

// Tests that look once per step notice an event up to this much after it happened, so this is the
// slack they allow.
constexpr float Frame = engine::testing::TestWorld::FrameTime;

class SpawnerTest : public CrowdTest {
protected:
    float Now() const { return engine::Time::TimeSinceStart(); }
};

TEST_F(SpawnerTest, OneVisitFollowsItsTimeline) {
    Spot spot;
    Level([&] { spot = MakeSpot(CustomerTemplate(), {0, 0, 5}); });
    EXPECT_TRUE(spot.Spawner->Available());
    // The trail must start active, otherwise the moment the car switches it off could not be
    // observed.
    spot.Trail->SetActive(true);
    GameEnvironment::Data.SpawnPeopleAmount = 5;
    struct Drop {
        float At;
        Vector3 Where;
        int CountBefore;
    };
    std::vector<Drop> drops;
    CrowdListener& listener = Listen(CrowdSpawner::OnCrowdSpawned);
    // The position is read while the event is being raised, before the customer can walk off, so
    // it can be compared exactly with the drop point below.
    listener.Then = [&](Crowd& c) { drops.push_back({Now(), Pos(c), static_cast<int>(drops.size())}); };

    const float start = Now();
    spot.Spawner->Do();
    EXPECT_FALSE(spot.Spawner->Available());
    int shown = 0;
    for (GameObject* body : spot.Bodies)
        shown += body->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_NEAR(spot.Car->LocalEulerAngles().y, 180, 1e-3f);

    // Elapsed times start above zero, so -1 can mean "not seen yet", and the tests for a negative
    // value keep the first sighting of each event.
    float trailOff = -1, parked = -1, trailOn = -1, free = -1;
    bool upgraded = false;
    while (Now() - start < 7) {
        StepFrames(1);
        const float t = Now() - start;
        // One second lies between the arrival order at 0 and the drop at 2.0. With the amount
        // lowered to 1 the visit must drop exactly one customer, while an amount read at Do()
        // could still give up to 5.
        if (!upgraded && t >= 1.0f) {
            GameEnvironment::Data.SpawnPeopleAmount = 1; // bought before the drop: counts for this visit
            upgraded = true;
        }
        if (trailOff < 0 && !spot.Trail->ActiveSelf())
            trailOff = t;
        if (parked < 0 && Vector3::Distance(spot.Car->Position(), spot.Parking->Position()) < 1e-4f)
            parked = t;
        // Waiting for trailOff first matters: the trail is also active at the start of the visit,
        // which would otherwise count as its return.
        if (trailOff >= 0 && trailOn < 0 && spot.Trail->ActiveSelf())
            trailOn = t;
        if (free < 0 && spot.Spawner->Available())
            free = t;
    }
    // A measurement is taken after a step, so it may be up to one frame late but never early. The
    // extra 1e-4 absorbs float rounding.
    auto near = [](float measured, float nominal) {
        return measured >= nominal - 1e-4f && measured <= nominal + Frame + 1e-4f;
    };
    EXPECT_PRED2(near, trailOff, 1.0f);
    EXPECT_PRED2(near, parked, 1.5f);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_PRED2(near, drops[0].At - start, 2.0f);
    EXPECT_EQ(drops[0].Where, spot.Drop->Position());
    ASSERT_EQ(spot.Jumps->size(), 1u);
    EXPECT_PRED2(near, spot.Jumps->front() - start, 4.0f);
    ASSERT_EQ(spot.Squashes->size(), 1u);
    EXPECT_PRED2(near, spot.Squashes->front() - start, 4.6f);
    EXPECT_PRED2(near, trailOn, 4.7f);
    EXPECT_PRED2(near, free, 5.7f);
    // The car ends where it started, turned back to 0 degrees, so the next visit begins from the
    // same state as this one.
    EXPECT_EQ(spot.Car->Position(), (Vector3{0, 0, -5}));
    EXPECT_NEAR(spot.Car->LocalEulerAngles().y, 0, 1e-3f);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(SpawnerTest, AVisitDropsOneToSpawnPeopleAmountCustomersEachCountAsLikely) {
    constexpr int Spots = 30, Rounds = 10;
    std::vector<Spot> spots;
    Level([&] {
        // Six columns and five rows, 6 units apart: spot 0 gets (-15, 0, -12) and spot 29 gets
        // (15, 0, 12). Distinct places let the listener tell by position which spot a customer
        // came from.
        for (int i = 0; i < Spots; ++i)
            spots.push_back(MakeSpot(CustomerTemplate(), {float(i % 6) * 6 - 15, 0, float(i / 6) * 6 - 12}));
    });
    std::vector<int> dropped(Spots);
    CrowdListener& listener = Listen(CrowdSpawner::OnCrowdSpawned);
    listener.Then = [&](Crowd& c) {
        for (int i = 0; i < Spots; ++i) // each spot drops at its own point
            if (Pos(c) == spots[std::size_t(i)].Drop->Position())
                ++dropped[std::size_t(i)];
        // Customers go back to the pool once counted, so hundreds of visits do not fill the level
        // with them.
        engine::Pool::Despawn(c);
    };
    for (int amount : {1, 2, 5}) {
        SCOPED_TRACE(amount);
        GameEnvironment::Data.SpawnPeopleAmount = amount;
        std::map<int, int> visitsOfSize;
        for (int round = 0; round < Rounds; ++round) {
            // Cleared each round, so that an entry is the size of one visit. A visit that dropped
            // nothing stays at 0 and fails the smallest-size check below.
            std::fill(dropped.begin(), dropped.end(), 0);
            for (Spot& spot : spots)
                spot.Spawner->Do();
            for (int step = 0; step < 40; ++step)
                GetEngine().Step(0.25f); // 10 s: every visit is over
            for (int n : dropped)
                ++visitsOfSize[n];
        }
        // 300 visits spread evenly over the possible sizes: for an amount of 5 that is 60 visits
        // per size, and the 30 percent tolerance accepts 42 to 78.
        const double expected = double(Spots * Rounds) / amount;
        EXPECT_EQ(visitsOfSize.begin()->first, 1);
        EXPECT_EQ(visitsOfSize.rbegin()->first, amount);
        // With smallest key 1, largest key amount and exactly amount keys, no size in between can
        // be missing.
        EXPECT_EQ(int(visitsOfSize.size()), amount);
        for (auto [size, visits] : visitsOfSize)
            EXPECT_NEAR(visits, expected, 0.3 * expected) << size << " customers";
    }
    EXPECT_TRUE(
        std::all_of(spots.begin(), spots.end(), [](const Spot& s) { return s.Spawner->Available(); }));
}

TEST_F(SpawnerTest, ACarDropsAtMostAsManyCustomersAsTheWaitingListTakes) {
    constexpr int Spots = 30;
    std::vector<Spot> spots;
    Level([&] {
        for (int i = 0; i < Spots; ++i)
            spots.push_back(MakeSpot(CustomerTemplate(), {float(i % 6) * 6 - 15, 0, float(i / 6) * 6 - 12}));
    });
    // A spot gets an entry with its first customer, so comparing the map's size with Spots shows
    // that every car dropped someone.
    std::map<engine::Transform*, int> dropped;
    Listen(CrowdSpawner::OnCrowdSpawned).Then = [&](Crowd& c) {
        for (Spot& spot : spots)
            if (Pos(c) == spot.Drop->Position())
                ++dropped[spot.Drop];
        engine::Pool::Despawn(c);
    };
    // INT_MAX is the extreme case: adding one to it, as for an exclusive upper bound, would
    // overflow an int.
    for (int amount : {5000, INT_MAX}) {
        SCOPED_TRACE(amount);
        GameEnvironment::Data.SpawnPeopleAmount = amount;
        dropped.clear();
        for (Spot& spot : spots)
            spot.Spawner->Do();
        for (int step = 0; step < 40; ++step)
            GetEngine().Step(0.25f);
        int most = 0;
        for (auto [drop, n] : dropped) {
            EXPECT_GE(n, 1);
            most = std::max(most, n);
        }
        EXPECT_EQ(int(dropped.size()), Spots);
        EXPECT_LE(most, CrowdManager::CrowdLimit);
        // With 30 even draws from one to the limit, the chance that none lands in the upper half
        // is about 1 in 2^30, so a failure here points to the draw and not to bad luck.
        EXPECT_GT(most, CrowdManager::CrowdLimit / 2) << "still one to the limit, each count as likely";
    }
}

TEST_F(SpawnerTest, AVisitWithoutSubscribersStillDrops) {
    Spot spot;
    Level([&] { spot = MakeSpot(CustomerTemplate(), {0, 0, 5}); });
    GameEnvironment::Data.SpawnPeopleAmount = 1;
    spot.Spawner->Do();
    StepSeconds(2.1f);
    int customers = 0;
    // With no listener attached, the customers are counted among the scene's root objects instead.
    for (const auto& root : GetEngine().Scenes().ActiveScene().Roots())
        customers += root->GetComponent<Crowd>() != nullptr ? 1 : 0;
    EXPECT_EQ(customers, 1);
}

TEST_F(SpawnerTest, DestroyedDuringTheDropWaitItDropsNothingAndNeverLeaves) {
    Spot spot;
    // The car is kept apart from the spawner's object, so it outlives the spawner and its position
    // can still be checked.
    Level([&] { spot = MakeSpot(CustomerTemplate(), {0, 0, 5}, nullptr, 2, /*carApart=*/true); });
    CrowdListener& listener = Listen(CrowdSpawner::OnCrowdSpawned);
    spot.Spawner->Do();
    StepSeconds(1.7f); // parked; the drop is due at 2.0
    engine::Object::Destroy(spot.Spawner->GetGameObject());
    StepSeconds(6);
    EXPECT_TRUE(listener.Seen.empty());
    EXPECT_TRUE(spot.Jumps->empty());
    EXPECT_EQ(spot.Car->Position(), (Vector3{0, 0, 5})); // the car stays parked: no exit
    // The listener would miss a customer that was created but not announced, so the scene is
    // searched as well.
    for (const auto& root : GetEngine().Scenes().ActiveScene().Roots())
        EXPECT_EQ(root->GetComponent<Crowd>(), nullptr);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(SpawnerTest, DestroyedWhileDrivingInTheDriveEndsButNothingDrops) {
    Spot spot;
    Level([&] { spot = MakeSpot(CustomerTemplate(), {0, 0, 5}, nullptr, 2, /*carApart=*/true); });
    CrowdListener& listener = Listen(CrowdSpawner::OnCrowdSpawned);
    spot.Spawner->Do();
    // Half a second is well inside the drive, which ends at 1.5 s.
    StepSeconds(0.5f);
    engine::Object::Destroy(spot.Spawner->GetGameObject());
    StepSeconds(4);
    EXPECT_EQ(spot.Car->Position(), (Vector3{0, 0, 5})); // the tween on the car completes
    EXPECT_TRUE(listener.Seen.empty());
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(SpawnerTest, DestroyedWhileLeavingTheExitEndsWithIt) {
    Spot spot;
    Level([&] { spot = MakeSpot(CustomerTemplate(), {0, 0, 5}, nullptr, 2, /*carApart=*/true); });
    spot.Spawner->Do();
    // This falls between the jump at 4.0 s and the squash at 4.6 s, so one has been recorded and
    // the other must never be.
    StepSeconds(4.3f); // jumping and turning
    ASSERT_EQ(spot.Jumps->size(), 1u);
    engine::Object::Destroy(spot.Spawner->GetGameObject());
    StepSeconds(3);
    EXPECT_TRUE(spot.Squashes->empty()); // its callbacks never run on the destroyed spawner
    // Off since 1.0 s, the trail would have come back on at 4.7 s.
    EXPECT_FALSE(spot.Trail->ActiveSelf());
    EXPECT_NE(spot.Car->Position(), (Vector3{0, 0, -5}));
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(SpawnerTest, WithoutCarBodiesItLogsDropsNothingAndStaysFree) {
    Spot empty;
    Level([&] { empty = MakeSpot(CustomerTemplate(), {0, 0, 5}, nullptr, 0); });
    // The logged error starts with the object's name, which tells a designer which spot to mend.
    empty.Spawner->GetGameObject().SetName("Parking West");
    CrowdListener& listener = Listen(CrowdSpawner::OnCrowdSpawned);
    empty.Spawner->Do();
    EXPECT_TRUE(empty.Spawner->Available());
    EXPECT_TRUE(Logs().Contains("Parking West: the spawner has no car bodies", LogLevel::Error));
    StepSeconds(6);
    EXPECT_TRUE(listener.Seen.empty());
    EXPECT_EQ(empty.Car->Position(), (Vector3{0, 0, -5}));
}

TEST_F(SpawnerTest, AMissingDropPointEndsTheVisitThereAndTheSpotStaysBusy) {
    Spot spot;
    Level([&] { spot = MakeSpot(CustomerTemplate(), {0, 0, 5}); });
    // Cleared after the level is built, so the visit starts normally and fails when it reaches the
    // drop.
    SetField(*spot.Spawner, "SpawnPosition", engine::Ref<engine::Transform>());
    spot.Spawner->Do();
    StepSeconds(7);
    EXPECT_TRUE(Logs().Contains("Object reference not set", LogLevel::Error));
    // Freeing the spot is the visit's last step, at 5.7 s, and the error at the drop ends the
    // visit before the jump and that step.
    EXPECT_FALSE(spot.Spawner->Available());
    EXPECT_TRUE(spot.Jumps->empty());
}

} // namespace
