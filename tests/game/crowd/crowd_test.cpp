// A customer: clips and priority from its speed, the reset of each life, the four movement operations, the
// path walk and the carried item.
#include "tests/game/crowd/CrowdFixture.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"

using namespace crowdtest;
using engine::GameObject;
using engine::LogLevel;

namespace {

// Puts a pooled customer through movement, stopping, path walks, carrying and despawning, and
// reads the outcome from its agent, animation layers, colour and body parts. Layer 0 holds the
// idle and walk clips, layer 1 the carry clip. Checks made straight after a call cover what the
// call does by itself; those after stepped frames cover what the updates and the agent add.
class CustomerTest : public CrowdTest {};

TEST_F(CustomerTest, SpeedPicksTheClipItsPaceAndThePriority) {
    World.LoadScene("No mesh", [] {}); // the velocity stays as set: no navigation step moves it
    Crowd& c = Spawn();
    // The clip turns to "Walk" above 0.5, and the pace is then a quarter of the speed: 6 gives 1.5
    // and 2.01 gives 0.5025. The priority has its own threshold: a speed of exactly 2 keeps 50,
    // while 2.01 gives 49.
    struct Case {
        float Speed;
        const char* Clip;
        float WalkPace; // the walking state's speed after the frame
        int Priority;
    };
    // One customer runs through the rows in order, so each row also tests the change from the
    // state before it.
    const Case cases[] = {
        {6, "Walk", 1.5f, 49},     {0.5f, "Idle", 1.5f, 50}, // exactly 0.5 stands, and leaves the pace alone
        {0.6f, "Walk", 0.15f, 50}, {2, "Walk", 0.5f, 50},    {2.01f, "Walk", 0.5025f, 49},
        {0, "Idle", 0.5025f, 50},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Speed);
        Agent(c).SetVelocity({0, 0, k.Speed});
        // The clip, pace and priority follow the velocity in the frame's update, so a frame must
        // pass before they are read.
        StepFrames(1);
        EXPECT_EQ(BaseClip(c), k.Clip);
        engine::AnimationLayer walk = Player(c).Layer(0);
        const engine::AnimationClip* playing = walk.CurrentClip();
        ASSERT_NE(playing, nullptr);
        if (std::string_view(k.Clip) == "Walk")
            EXPECT_FLOAT_EQ(walk.CurrentState()->Speed(), k.WalkPace);
        else
            EXPECT_EQ(walk.CurrentState()->Speed(), 1); // the idle pace is never set
        EXPECT_EQ(Agent(c).AvoidancePriority(), k.Priority);
    }
}

TEST_F(CustomerTest, ANewLifeDropsTheItemAndStartsIdleDefaultAndGrowing) {
    Level();
    Crowd& c = Spawn({1, 0, 1});
    StepSeconds(1);
    GameObject& item = GameObject::Create("Box");
    // The item is destroyed along with the old life, so its end is observed through this reference
    // rather than through the object.
    const engine::Ref<GameObject> held(item);
    c.SetDestination({5, 0, 5});
    c.PickItem(item);
    // By now state, colour, arms and carry layer all differ from a fresh customer's, so the checks
    // after the respawn can't pass merely because nothing was touched.
    c.SetState(CrowdState::Exiting);
    EXPECT_EQ(Look(c), SelectedColour);
    EXPECT_EQ(Part(c, "ArmR").LocalScale(), (Vector3{1, 2, 1}));
    engine::Pool::Despawn(c);
    EXPECT_FALSE(c.GetGameObject().ActiveSelf());

    Crowd& again = Spawn({2, 0, 2});
    // The reset is only proven if the same object comes back; a newly built customer would pass
    // the checks below without one.
    ASSERT_EQ(&again, &c); // the pool hands the same customer out
    EXPECT_FALSE(held);    // destroyed at the end of the frame, absent at once
    EXPECT_EQ(again.State(), CrowdState::Idle);
    EXPECT_EQ(Look(again), DefaultColour);
    EXPECT_EQ(Part(again, "ArmL").LocalScale(), Vector3::One());
    EXPECT_EQ(Part(again, "ArmR").LocalScale(), Vector3::One());
    EXPECT_EQ(Part(again, "Model").LocalScale(), Vector3::Zero());
    // The final scale of 1 would look the same with plain easing, so the peak over the frames is
    // kept to show the overshoot.
    float largest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        StepFrames(1);
        largest = std::max(largest, Part(again, "Model").LocalScale().x);
    }
    EXPECT_GT(largest, 1.05f); // out-back overshoots before it settles
    EXPECT_FLOAT_EQ(Part(again, "Model").LocalScale().x, 1.0f);
    EXPECT_EQ(Player(again).Layer(1).CurrentClip(), nullptr); // the carry clip ended with the old life
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(CustomerTest, MoveToOnAStoppedCustomerChangesItsCourseButItStaysUntilSent) {
    Level();
    Crowd& c = Spawn();
    c.Stop();
    EXPECT_TRUE(Agent(c).IsStopped());
    EXPECT_EQ(Agent(c).Speed, 10);
    EXPECT_EQ(Agent(c).Acceleration, 20);
    // MoveTo replaces the speed and acceleration that Stop set, but leaves the stopped flag alone.
    c.MoveTo({6, 0, 0});
    EXPECT_GE(Agent(c).Speed, 3.5f);
    EXPECT_LE(Agent(c).Speed, 5.0f);
    EXPECT_EQ(Agent(c).Acceleration, 10);
    EXPECT_EQ(Agent(c).Destination(), (Vector3{6, 0, 0}));
    EXPECT_TRUE(Agent(c).IsStopped());
    EXPECT_EQ(Look(c), DefaultColour);
    StepSeconds(1);
    EXPECT_EQ(Pos(c), Vector3::Zero());

    // Each MoveTo draws its own speed from the global generator.
    engine::Random::InitState(99);
    // Takes the value the seed yields first, then reseeds so that MoveTo draws the same one. This
    // holds only while the speed is MoveTo's first draw and uses the same range.
    const float expected = engine::Random::Range(3.5f, 5.0f);
    engine::Random::InitState(99);
    c.MoveTo({6, 0, 0});
    EXPECT_EQ(Agent(c).Speed, expected);
}

TEST_F(CustomerTest, StopThenSetDestinationToTheSamePointResumesHighlighted) {
    Level();
    Crowd& c = Spawn();
    c.SetDestination({8, 0, 0});
    EXPECT_EQ(Look(c), SelectedColour);
    StepSeconds(0.5f);
    c.Stop();
    EXPECT_EQ(Look(c), DefaultColour);
    StepSeconds(1);
    const Vector3 halted = Pos(c);
    StepSeconds(0.5f);
    EXPECT_EQ(Pos(c), halted);

    // The destination equals the earlier one on purpose: the call must clear the stop even when
    // the target has not changed.
    c.SetDestination({8, 0, 0});
    EXPECT_FALSE(Agent(c).IsStopped());
    EXPECT_EQ(Agent(c).Speed, 6);
    EXPECT_EQ(Agent(c).Acceleration, 100);
    EXPECT_EQ(Look(c), SelectedColour);
    StepSeconds(3);
    EXPECT_NEAR(Pos(c).x, 8, 0.15f);
}

TEST_F(CustomerTest, AWaypointReachedAtOnceIsPassedWithinTheCall) {
    Path path;
    Level([&] {
        for (Vector3 at : {Vector3{0, 0, 0}, Vector3{4, 0, 0}, Vector3{4, 0, 4}}) {
            GameObject& waypoint = GameObject::Create("Waypoint");
            waypoint.GetTransform().SetPosition(at);
            path.Points.emplace_back(waypoint.GetTransform());
        }
    });
    Crowd& c = Spawn(); // standing on the first waypoint
    // No frame is stepped before the checks, so the second waypoint can only have been set inside
    // this call.
    c.DoPath(path);
    EXPECT_EQ(Agent(c).Destination(), (Vector3{4, 0, 0}));
    EXPECT_EQ(Look(c), SelectedColour);
    EXPECT_EQ(Agent(c).Speed, 6);

    // A waypoint moved meanwhile counts from when the walk reaches it; the walk ends at the last one.
    path.Points[2]->SetPosition({-4, 0, 4});
    path.Points[1]->SetPosition({0, 0, 9});
    // The legs to {4, 0, 0} and on to {-4, 0, 4} come to about 13 units; at speed 6 four seconds
    // cover 24.
    StepSeconds(4);
    EXPECT_EQ(Agent(c).Destination(), (Vector3{-4, 0, 4}));
    EXPECT_NEAR(Pos(c).x, -4, 0.15f);
    EXPECT_NEAR(Pos(c).z, 4, 0.15f);
}

TEST_F(CustomerTest, AGroupWalkingOnePathTogetherGoesOnPastEveryWaypoint) {
    // Shoppers sent in together crowd round each waypoint; those that settle short of it walk on too.
    Path path;
    Level([&] {
        for (Vector3 at : {Vector3{0, 0, 6}, Vector3{6, 0, 6}, Vector3{6, 0, -6}}) {
            GameObject& waypoint = GameObject::Create("Waypoint");
            waypoint.GetTransform().SetPosition(at);
            path.Points.emplace_back(waypoint.GetTransform());
        }
    });
    std::vector<Crowd*> group;
    // Two rows of five, 0.8 apart: i = 7 stands at x = 2 * 0.8 - 1.6 = 0 and z = 0.8 - 8 = -7.2.
    for (int i = 0; i < 10; ++i)
        group.push_back(&Spawn({float(i % 5) * 0.8f - 1.6f, 0, float(i / 5) * 0.8f - 8}));
    for (Crowd* c : group)
        c->DoPath(path);
    StepSeconds(20);
    for (Crowd* c : group) {
        EXPECT_EQ(Agent(*c).Destination(), (Vector3{6, 0, -6})) << "a walk stalled before its last waypoint";
        // Ten customers can't all stand on one point, so the position gets a wide margin and the
        // destination shows that the walk went on.
        EXPECT_LT((Pos(*c) - Vector3{6, 0, -6}).Magnitude(), 4.0f)
            << "it settled with the group near the end";
    }
}

TEST_F(CustomerTest, APathWalkEndsWithTheLifeAndAnEmptyPathKeepsTheDestination) {
    Path path;
    Level([&] {
        path.Points.emplace_back(GameObject::Create("A").GetTransform());
        path.Points.emplace_back(GameObject::Create("B").GetTransform());
    });
    path.Points[0]->SetPosition({6, 0, 0});
    path.Points[1]->SetPosition({6, 0, 6});
    Crowd& c = Spawn();
    // Gives the agent a known destination, so that an empty path changing it would show.
    c.MoveTo({-3, 0, 0});
    c.DoPath(Path{});
    EXPECT_EQ(Agent(c).Destination(), (Vector3{-3, 0, 0}));
    EXPECT_FALSE(Agent(c).IsStopped());

    c.DoPath(path);
    StepFrames(5);
    engine::Pool::Despawn(c);
    Crowd& again = Spawn({0, 0, -5});
    again.MoveTo({0, 0, -8});
    // The new target is 3 units away, under a second even at 3.5, so the customer arrives; a walk
    // left over from the old life could take that arrival for its waypoint and move on to B.
    StepSeconds(3);
    EXPECT_EQ(Agent(again).Destination(), (Vector3{0, 0, -8})); // the old walk never set B
}

TEST_F(CustomerTest, PickItemPlacesTheItemAtThePickPointAndItFollows) {
    Level();
    Crowd& c = Spawn({2, 0, 0});
    // With customer and item both scaled, the checks show that the item's own scale of 3 is
    // replaced by a local 1.2, whatever the parent's scale.
    c.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& item = GameObject::Create("Box");
    item.GetTransform().SetLocalScale({3, 3, 3});
    item.GetTransform().SetEulerAngles({0, 45, 0});
    c.PickItem(item);
    EXPECT_EQ(item.GetTransform().Parent(), &c.GetTransform());
    EXPECT_EQ(item.GetTransform().LocalScale(), (Vector3{1.2f, 1.2f, 1.2f}));
    const Vector3 pick = Part(c, "PickPoint").Position();
    EXPECT_NEAR(Vector3::Distance(item.GetTransform().Position(), pick), 0, 1e-5f);
    EXPECT_NEAR(item.GetTransform().EulerAngles().y, 45, 1e-3f); // its rotation stays
    ASSERT_NE(Player(c).Layer(1).CurrentClip(), nullptr);
    EXPECT_EQ(Player(c).Layer(1).CurrentClip()->Name, "Carry");
    EXPECT_EQ(Part(c, "ArmL").LocalScale(), (Vector3{1, 2, 1}));

    c.SetDestination({2, 0, 8});
    // The item must travel as well as stay close: 8 units at speed 6 take under two seconds, which
    // brings it well past z = 5.
    StepSeconds(2);
    EXPECT_NEAR(Vector3::Distance(item.GetTransform().Position(), Part(c, "PickPoint").Position()), 0, 1e-4f);
    EXPECT_GT(item.GetTransform().Position().z, 5);
}

TEST_F(CustomerTest, ATemplateWithoutAnAnimationPlayerFailsInEachOperationThatUsesIt) {
    Files.Write("templates/Broken.json", R"({"Name": "Broken", "Components": [
        {"Type": "NavMeshAgent"}, {"Type": "Crowd"}]})");
    Level();
    Crowd& broken =
        engine::Pool::Spawn(engine::TemplateRef<Crowd>(engine::Content::Current().FindTemplate("Broken")),
                            Vector3{}, engine::Quaternion::Identity());
    // A failure while spawning is logged under the object's name and Spawn still returns the
    // customer, whereas a direct call such as MoveTo throws to its caller.
    EXPECT_TRUE(Logs().Contains("Broken(Clone): Object reference not set", LogLevel::Error));
    EXPECT_THROW(broken.MoveTo({1, 0, 0}), engine::NullReferenceException); // no agent looked up either
    StepFrames(3); // each frame's update fails alone; the same error is logged once
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1);
}

} // namespace
