// The exit trigger announces and recycles customers; obstacles hide their mesh renderers.
#include "tests/game/crowd/CrowdEvents.h"
#include "tests/game/crowd/CrowdFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/crowd/Destroyer.h"
#include "game/crowd/Obstacles.h"

using namespace crowdtest;
using engine::GameObject;
using engine::LogLevel;

namespace {

// Checks how customers leave through the exit's trigger, and how obstacles hide their renderers. A
// customer entering the exit is first announced through Destroyer::OnCrowdDestroyed and then
// despawned, or destroyed if it did not come from the pool. Listeners therefore run while the
// customer is still active, and one that throws keeps it in the scene. The tests place customers
// in or near the exit, step the world and compare what the listeners recorded with what is left.
class DespawnTest : public CrowdTest {
protected:
    /// A 4 x 4 exit around (10, 0, 0).
    static void Exit() { MakeExit({10, 1, 0}, {4, 2, 4}); }
};

TEST_F(DespawnTest, TheEventSeesTheCustomerAsItIsThenItGoesBackToThePool) {
    Level(Exit);
    struct Seen {
        bool Active;
        CrowdState State;
    };
    std::vector<Seen> seen;
    CrowdListener& listener = Listen(Destroyer::OnCrowdDestroyed);
    // The values are copied during the event, since by the time the test checks them the customer
    // is inactive.
    listener.Then = [&](Crowd& c) { seen.push_back({c.GetGameObject().ActiveInHierarchy(), c.State()}); };
    Crowd& c = Spawn({0, 0, 0});
    c.SetState(CrowdState::Shopping); // any state leaves
    c.SetDestination({10, 0, 0});
    // The exit begins at x = 8, less than a second and a half away at speed 6.
    StepSeconds(3);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].Active);
    EXPECT_EQ(seen[0].State, CrowdState::Shopping);
    EXPECT_FALSE(c.GetGameObject().ActiveSelf());
    EXPECT_EQ(engine::Pool::Get().FreeCount(CustomerTemplate()), 1);
    // Getting the same object back shows that it was returned to the pool, not destroyed.
    EXPECT_EQ(&Spawn({0, 0, 5}), &c);
}

TEST_F(DespawnTest, TwoCustomersInOneStepAreAnnouncedAndDespawnedInContactOrder) {
    Level(Exit);
    std::vector<std::pair<const Crowd*, bool>> order; // whom, and whether the earlier one was gone by then
    const Crowd* first = nullptr;
    CrowdListener& listener = Listen(Destroyer::OnCrowdDestroyed);
    listener.Then = [&](Crowd& c) {
        order.emplace_back(&c, first != nullptr && !first->GetGameObject().ActiveSelf());
    };
    // The exit spans x from 8 to 12, so both customers stand in it and enter in the same step.
    Crowd& a = Spawn({9, 0, 0});
    Crowd& b = Spawn({11, 0, 0});
    // The listener captures `first` by reference, so it must be set before the step that raises
    // the events.
    first = &a;
    StepFrames(1);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].first, &a);
    EXPECT_EQ(order[1].first, &b);
    EXPECT_TRUE(order[1].second); // the first was despawned before the second was announced
    EXPECT_FALSE(b.GetGameObject().ActiveSelf());
}

TEST_F(DespawnTest, APlacedCustomerIsDestroyedAndOtherCollidersPassThrough) {
    Crowd* placed = nullptr;
    GameObject* car = nullptr;
    Level([&] {
        Exit();
        // Instantiate bypasses the pool, so there is no pool to return this customer to and it is
        // destroyed instead.
        placed = &engine::Instantiate(CustomerTemplate(), Vector3{10, 0, 0}, engine::Quaternion::Identity());
        car = &GameObject::Create("Car");
        car->GetTransform().SetPosition({10, 0, 1});
        // The car stands in the exit as well but has no Crowd, so it is neither announced nor
        // removed.
        car->AddComponent<engine::BoxCollider>();
    });
    const engine::Ref<Crowd> held(*placed);
    CrowdListener& listener = Listen(Destroyer::OnCrowdDestroyed);
    StepFrames(2);
    ASSERT_EQ(listener.Seen.size(), 1u);
    EXPECT_EQ(listener.Seen[0].Identity(), placed);
    EXPECT_FALSE(held); // removed from the scene for good
    EXPECT_TRUE(car->ActiveSelf());
}

TEST_F(DespawnTest, WithoutListenersItDespawnsAndAFailingListenerKeepsTheCustomer) {
    Level(Exit);
    Crowd& quiet = Spawn({10, 0, 0});
    StepFrames(1);
    EXPECT_FALSE(quiet.GetGameObject().ActiveSelf());

    CrowdListener& listener = Listen(Destroyer::OnCrowdDestroyed, "Picky");
    listener.Then = [](Crowd&) { throw engine::InvalidOperationException("not now"); };
    // Subscribed after Picky, so its empty record shows that an exception ends the round of
    // listeners. The despawn that would follow is skipped too.
    CrowdListener& later = Listen(Destroyer::OnCrowdDestroyed, "Later");
    Crowd& kept = Spawn({10, 0, 0});
    StepFrames(1);
    EXPECT_TRUE(kept.GetGameObject().ActiveSelf());
    EXPECT_TRUE(later.Seen.empty());
    EXPECT_TRUE(Logs().Contains("Exit: not now", LogLevel::Error));
}

TEST_F(DespawnTest, ObstaclesHideTheMeshRenderersThatAreActiveWhenCreated) {
    GameObject* wall = nullptr;
    GameObject* hidden = nullptr;
    Level([&] {
        wall = &GameObject::Create("Wall");
        wall->AddComponent<engine::MeshRenderer>();
        wall->AddComponent<engine::BoxCollider>();
        GameObject& part = GameObject::Create("Part", &wall->GetTransform());
        part.AddComponent<engine::MeshRenderer>();
        part.AddComponent<engine::SkinnedMeshRenderer>();
        hidden = &GameObject::Create("Later", &wall->GetTransform());
        // Inactive when Obstacles starts, so its renderer is passed over and still draws once the
        // object is activated.
        hidden->SetActive(false);
        hidden->AddComponent<engine::MeshRenderer>();
        wall->AddComponent<Obstacles>();
    });
    EXPECT_FALSE(wall->GetComponent<engine::MeshRenderer>()->Enabled());
    GameObject& part = wall->GetTransform().GetChild(0).GetGameObject();
    EXPECT_FALSE(part.GetComponent<engine::MeshRenderer>()->Enabled());
    // Skinned renderers are left alone, and the wall's collider stays in the world, so the
    // obstacle is hidden but still solid.
    EXPECT_TRUE(part.GetComponent<engine::SkinnedMeshRenderer>()->Enabled());
    EXPECT_TRUE(wall->GetComponent<engine::BoxCollider>()->InWorld());
    hidden->SetActive(true);
    EXPECT_TRUE(hidden->GetComponent<engine::MeshRenderer>()->Enabled());
    wall->SetActive(false);
    wall->SetActive(true); // once per object: nothing switches them on again
    EXPECT_FALSE(wall->GetComponent<engine::MeshRenderer>()->Enabled());
}

} // namespace
