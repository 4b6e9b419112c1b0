/*
 * Puts navigation agents on a flat floor and checks how they walk, brake, turn, settle and give
 * way to each other. The tests build their objects inside a LoadScene callback and give
 * destinations once the scene is loaded. A destination is only a request: the path exists after
 * the next step, so a test steps the world before it reads anything that depends on the path.
 * Results are read from the agent's transform, its velocity and its remaining distance, which the
 * system updates as frames pass. Most scenes use the small helpers below, and the fixture's
 * StepUntil watches values that must hold during the walk and not just at its end.
 */
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using engine::testing::EngineTest;
using engine::testing::TestWorld;

namespace {

// No position is set, so the floor lies around the origin: the default 40 by 40 reaches from -20
// to 20 on x and z, at height 0.
void Floor(Vector3 size = {40, 0, 40}) {
    GameObject::Create("floor").AddComponent<NavMeshSurface>().Size = size;
}

// The position is the middle of the box and the size its full extent, so a wall 2 high must be
// placed at y 1 to stand on the floor.
void Wall(Vector3 at, Vector3 size) {
    auto& o = GameObject::Create("wall");
    o.GetTransform().SetPosition(at);
    o.AddComponent<NavMeshObstacle>().Size = size;
}

// The position is set before the component is added, so the agent starts out at its place. Tests
// keep the address of the returned component, which belongs to the game object and is not theirs
// to delete.
NavMeshAgent& Agent(const std::string& name, Vector3 at, float radius = 0.5f) {
    auto& o = GameObject::Create(name);
    o.GetTransform().SetPosition(at);
    auto& agent = o.AddComponent<NavMeshAgent>();
    agent.Radius = radius;
    return agent;
}

Vector3 Pos(const NavMeshAgent& a) {
    return a.GetTransform().Position();
}

// Leaves out y, so a difference in height never counts: (0, 3, 0) and (3, 0, 4) are 5 apart.
float FlatDistance(Vector3 a, Vector3 b) {
    return Vector2{a.x - b.x, a.z - b.z}.Magnitude();
}

class AgentTest : public EngineTest {
protected:
    NavigationSystem& Navigation() { return GetEngine().GetSystem<NavigationSystem>(); }
    // Steps frames until `done` or `seconds` pass; calls `each` after every frame.
    template <class Done, class Each>
    float StepUntil(float seconds, Done done, Each each) {
        // The condition is tested before a frame is stepped, so one that already holds returns 0
        // without stepping. The result is simulated time in whole frames and can pass the limit by
        // a part of one frame.
        float t = 0;
        while (t < seconds && !done()) {
            StepFrames(1);
            t += TestWorld::FrameTime;
            each();
        }
        return t;
    }
};

TEST_F(AgentTest, WalksAroundAnObstacleAndStopsWithinStoppingDistance) {
    NavMeshAgent* agent = nullptr;
    World.LoadScene("S", [&] {
        Floor();
        Wall({0, 1, 0}, {1, 2, 12}); // x -0.5..0.5, z -6..6
        agent = &Agent("walker", {-6, 0, 0});
        agent->StoppingDistance = 0.5f;
    });
    const Vector3 goal{6, 0, 0};
    ASSERT_TRUE(agent->SetDestination(goal));
    float widest = 0;
    bool crossedWall = false;
    // The condition is constantly false, so the full 20 seconds run and the checks below see an
    // agent that has come to rest.
    StepUntil(
        20, [] { return false; },
        [&] {
            Vector3 p = Pos(*agent);
            widest = std::max(widest, std::fabs(p.z));
            // In x the agent's radius widens the wall from 0.5 to 1.0, as its centre must stay
            // that far off. In z the bare half length of 6 is used, so rounding the corner at z
            // 6.2 is no crossing, while x 0.9 with z 5 is one.
            crossedWall |= std::fabs(p.x) < 0.5f + agent->Radius && std::fabs(p.z) < 6.0f;
        });
    EXPECT_FALSE(crossedWall);
    EXPECT_GT(widest, 6.0f) << "it went round the end of the wall";
    EXPECT_LE(agent->RemainingDistance(), agent->StoppingDistance);
    EXPECT_LE(FlatDistance(Pos(*agent), goal), agent->StoppingDistance + 1e-3f);
    EXPECT_LT(agent->Velocity().Magnitude(), 0.05f);
    EXPECT_NEAR(Pos(*agent).y, 0.0f, 0.05f);
}

TEST_F(AgentTest, RemainingDistanceIsStraightBeforeThePathThenAlongItAndShrinks) {
    NavMeshAgent* agent = nullptr;
    World.LoadScene("S", [&] {
        Floor();
        Wall({0, 1, 0}, {1, 2, 12});
        agent = &Agent("walker", {-6, 0, 0});
    });
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), 12.0f) << "straight line, through the wall";
    // One frame is enough to get the path. Even along the bare wall the way round is about 17.3
    // long (8.14 to the corner, 1 across, 8.14 back), so the bound of 13 cannot be met by the
    // straight 12.
    StepFrames(1);
    const float around = agent->RemainingDistance();
    EXPECT_GT(around, 13.0f) << "along the path round the wall";

    // On a straight path it shrinks every frame until the agent arrives.
    agent->GetTransform().SetPosition({-6, 0, 10});
    // At z 10 the line passes beyond the wall's end at 6, so nothing bends this path. The new
    // request also drops the old one: the distance is the straight 12 again until the next frame.
    ASSERT_TRUE(agent->SetDestination({6, 0, 10}));
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), 12.0f);
    StepFrames(1);
    float previous = agent->RemainingDistance();
    // What was walked in the first frame and what is left must add up to the whole 12.
    EXPECT_NEAR(previous + FlatDistance(Pos(*agent), {-6, 0, 10}), 12.0f, 0.05f);
    for (int frame = 0; frame < 300 && previous > 0; ++frame) {
        StepFrames(1);
        const float now = agent->RemainingDistance();
        // The small slack allows for rounding and for a frame without progress, but not for a
        // distance that grows.
        EXPECT_LT(now, previous + 1e-5f) << "frame " << frame;
        EXPECT_NEAR(now, FlatDistance(Pos(*agent), {6, 0, 10}), 0.02f);
        previous = now;
    }
    // Also catches the loop running out of its 300 frames before the agent arrives.
    EXPECT_LT(previous, 0.01f);
}

TEST_F(AgentTest, StopFlagBrakesAtTheAccelerationAndClearingItResumes) {
    NavMeshAgent* agent = nullptr;
    World.LoadScene("S", [&] {
        Floor();
        agent = &Agent("walker", {-15, 0, 0});
        agent->Speed = 4;
        agent->Acceleration = 8;
    });
    ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
    // Full speed takes 4 / 8 = 0.5 s and 1 m. The remaining second adds 4 m, so the agent is near
    // x -10, far from where it would brake for its destination.
    StepSeconds(1.5f);
    EXPECT_NEAR(agent->Velocity().Magnitude(), 4.0f, 1e-3f);

    agent->SetIsStopped(true);
    StepSeconds(0.25f);
    EXPECT_NEAR(agent->Velocity().Magnitude(), 2.0f, 0.15f) << "4 - 8 * 0.25";
    // Braking from 4 takes 0.5 s in all and 0.75 s have now passed, so the speed must be exactly
    // zero and not just small.
    StepSeconds(0.5f);
    EXPECT_EQ(agent->Velocity().Magnitude(), 0.0f);
    const Vector3 halted = Pos(*agent);
    // Stopping keeps the path. The distance has to stay the same through the wait, or there would
    // be nothing to resume.
    const float remaining = agent->RemainingDistance();
    StepSeconds(2);
    EXPECT_EQ(Pos(*agent), halted);
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), remaining);
    EXPECT_TRUE(agent->IsStopped());

    agent->SetIsStopped(false);
    // From rest, 0.5 s at 8 covers 0.5 * 8 * 0.25 = 1 m, so half a metre is a loose bound for
    // having set off without a new destination.
    StepSeconds(0.5f);
    EXPECT_GT(Pos(*agent).x, halted.x + 0.5f);
    StepSeconds(10);
    EXPECT_NEAR(Pos(*agent).x, 15.0f, 1e-2f);
}

TEST_F(AgentTest, ASetVelocityIsWhereTheAgentGoesOnFrom) {
    NavMeshAgent* agent = nullptr;
    NavMeshAgent* unplaced = nullptr;
    World.LoadScene("S", [&] {
        Floor();
        agent = &Agent("pushed", {0, 0, 0});
        agent->Acceleration = 6;
        unplaced = &Agent("off the mesh", {0, 0, 500});
    });
    StepFrames(1);
    agent->SetVelocity({3, 2, 0}); // only the horizontal part counts
    // Read back before any step: the vertical part is dropped when the velocity is set, not later
    // by the simulation.
    EXPECT_EQ(agent->Velocity(), (Vector3{3, 0, 0}));
    StepSeconds(0.25f); // no path: it coasts and brakes at its acceleration
    // 3 - 6 * 0.25 = 1.5, and the way covered is 0.75 - 0.19 = 0.56. After 0.5 s it stands still,
    // which the check a second later relies on.
    EXPECT_NEAR(agent->Velocity().x, 1.5f, 0.1f);
    EXPECT_GT(Pos(*agent).x, 0.4f);
    StepSeconds(1);
    EXPECT_EQ(agent->Velocity(), Vector3::Zero());
    unplaced->SetVelocity({0, 0, 2}); // an agent that is not on the mesh only keeps it
    StepFrames(2);
    EXPECT_EQ(unplaced->Velocity(), (Vector3{0, 0, 2}));
    EXPECT_EQ(Pos(*unplaced), (Vector3{0, 0, 500}));
}

TEST_F(AgentTest, AGroupSentToOnePointSettlesAroundIt) {
    std::vector<NavMeshAgent*> group;
    NavMeshAgent* passer = nullptr;
    World.LoadScene("S", [&] {
        Floor();
        // Four columns and three rows, 1.5 apart: member 5 gets column 1 and row 1, so x -0.5 and
        // z -10.5. With a radius of 0.3 none of them touch at the start.
        for (int i = 0; i < 12; ++i)
            group.push_back(&Agent("member", {float(i % 4) * 1.5f - 2, 0, float(i / 4) * 1.5f - 12}, 0.3f));
        passer = &Agent("passer", {-1, 0, 6}, 0.3f);
    });
    for (NavMeshAgent* a : group) {
        a->Speed = 4;
        a->StoppingDistance = 0.1f;
        ASSERT_TRUE(a->SetDestination({0, 0, 0}));
    }
    StepSeconds(8);
    for (NavMeshAgent* a : group) {
        EXPECT_EQ(a->Velocity(), Vector3::Zero()) << "still pushing";
        // Twelve circles of radius 0.3 cannot share one point. Packed closely they cover a disc of
        // about 1.2, so 2.0 leaves some room for gaps.
        EXPECT_LT(FlatDistance(Pos(*a), {0, 0, 0}), 2.0f);
        // Where it settled is its end: a walk that waits for its arrival goes on.
        EXPECT_LE(a->RemainingDistance(), a->StoppingDistance);
        // Settling beside the point changes the remaining distance but not the destination, which
        // still reads as it was asked for.
        EXPECT_EQ(a->Destination(), (Vector3{0, 0, 0}));
    }
    // One bound elsewhere walks through the settled group and on to its own end.
    ASSERT_TRUE(passer->SetDestination({1, 0, -6}));
    // The straight way from (-1, 6) to (1, -6) leads through the origin, right where the group
    // stands.
    StepSeconds(8);
    EXPECT_LT(FlatDistance(Pos(*passer), {1, 0, -6}), 0.3f);
    // A member sent on leaves the group.
    ASSERT_TRUE(group[0]->SetDestination({5, 0, 5}));
    StepSeconds(5);
    EXPECT_LT(FlatDistance(Pos(*group[0]), {5, 0, 5}), 0.3f);
}

TEST_F(AgentTest, AGroupOfThreeHundredSentToOnePointSettlesRingByRing) {
    std::vector<NavMeshAgent*> group;
    World.LoadScene("S", [&] {
        Floor({60, 0, 60});
        for (int i = 0; i < 300; ++i)
            group.push_back(
                &Agent("member", {float(i % 20) * 1.2f - 12, 0, float(i / 20) * 1.2f - 25}, 0.3f));
    });
    for (NavMeshAgent* a : group) {
        a->Speed = 4;
        a->Acceleration = 10;
        a->StoppingDistance = 0.1f;
        ASSERT_TRUE(a->SetDestination({0, 0, 5}));
    }
    // The farthest member starts at (-12, -25), about 32.3 from the goal, which is some 8 s of
    // walking at speed 4. The rest of the time is for the crowd to come to rest.
    StepSeconds(20);
    int moving = 0, waiting = 0;
    for (NavMeshAgent* a : group) {
        // Adds a bool as 0 or 1. Counting first gives one failure with a number instead of up to
        // 300 messages.
        moving += a->Velocity() != Vector3::Zero();
        waiting += a->RemainingDistance() > a->StoppingDistance;
    }
    EXPECT_EQ(moving, 0) << "the outer rings still push";
    EXPECT_EQ(waiting, 0);
}

TEST_F(AgentTest, SetDestinationWhileStoppedKeepsItStopped) {
    NavMeshAgent* agent = nullptr;
    World.LoadScene("S", [&] { Floor(), agent = &Agent("walker", {0, 0, 0}); });
    agent->SetIsStopped(true);
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    StepSeconds(2);
    EXPECT_EQ(Pos(*agent), (Vector3{0, 0, 0}));
    // The destination is accepted and the full 5 still lie ahead; only the walking is held back.
    EXPECT_NEAR(agent->RemainingDistance(), 5.0f, 1e-3f);
}

TEST_F(AgentTest, TwoAgentsHeadOnPassEachOther) {
    // Both agents get the same priority in each round, so neither outranks the other, and the
    // outcome must not depend on which number they share.
    for (int priority : {50, 49}) {
        NavMeshAgent* a = nullptr;
        NavMeshAgent* b = nullptr;
        World.LoadScene("S" + std::to_string(priority), [&] {
            Floor();
            a = &Agent("a", {-8, 0, 0});
            b = &Agent("b", {8, 0, 0});
        });
        a->SetAvoidancePriority(priority);
        b->SetAvoidancePriority(priority);
        ASSERT_TRUE(a->SetDestination({8, 0, 0}));
        ASSERT_TRUE(b->SetDestination({-8, 0, 0}));
        float closest = 100;
        StepUntil(
            15, [&] { return a->RemainingDistance() < 0.01f && b->RemainingDistance() < 0.01f; },
            [&] { closest = std::min(closest, FlatDistance(Pos(*a), Pos(*b))); });
        EXPECT_NEAR(Pos(*a).x, 8, 0.05f) << priority;
        EXPECT_NEAR(Pos(*b).x, -8, 0.05f) << priority;
        // Two radii of 0.5 make 1.0 when they just touch, so 0.9 allows a slight overlap while
        // passing.
        EXPECT_GT(closest, 0.9f) << "they passed side by side, radius 0.5 each";
    }
}

TEST_F(AgentTest, PriorityDecidesWhoGivesWay) {
    struct Case {
        int Standing;
        bool MoverKeepsLine;
    };
    // 49 walks through 50s, which step aside; 40s it gives way to.
    for (const Case c : {Case{50, true}, Case{40, false}}) {
        NavMeshAgent* mover = nullptr;
        std::vector<NavMeshAgent*> standing;
        World.LoadScene("S" + std::to_string(c.Standing), [&] {
            Floor();
            mover = &Agent("mover", {-10, 0, 0});
            // Their z is -0.08, 0 and 0.08, so the mover meets one on each side of its line and
            // one exactly on it, where neither side is nearer.
            for (float x : {-4.0f, 0.0f, 4.0f})
                standing.push_back(&Agent("stand", {x, 0, x * 0.02f}));
        });
        mover->Speed = 6;
        // Top speed is reached in 0.06 s, so the 20 m take about 20 / 6 = 3.33 s and any real
        // slowing shows in the time check.
        mover->Acceleration = 100;
        mover->SetAvoidancePriority(49);
        for (auto* s : standing)
            s->SetAvoidancePriority(c.Standing);
        standing[1]->SetIsStopped(true); // a stopped one steps aside just the same
        ASSERT_TRUE(standing[1]->SetDestination({0, 0, 0}));
        ASSERT_TRUE(mover->SetDestination({10, 0, 0}));
        float drift = 0;
        float nearest = 100;
        const float time = StepUntil(
            10, [&] { return mover->RemainingDistance() < 0.01f; },
            [&] {
                drift = std::max(drift, std::fabs(Pos(*mover).z));
                for (auto* s : standing)
                    nearest = std::min(nearest, FlatDistance(Pos(*mover), Pos(*s)));
            });
        EXPECT_NEAR(Pos(*mover).x, 10, 0.05f) << c.Standing;
        if (c.MoverKeepsLine) {
            EXPECT_LT(drift, 0.01f);
            EXPECT_LT(time, 20.0f / 6 + 0.3f) << "no slowing down";
            EXPECT_GT(nearest, 0.85f) << "the standing ones stepped out of its way";
            // Read after the mover has arrived, so they must also have stayed aside and not
            // drifted back to the line.
            for (auto* s : standing)
                EXPECT_GT(std::fabs(Pos(*s).z), 0.8f) << "moved off the line";
        } else {
            EXPECT_GT(drift, 0.5f) << "it went round them";
            for (auto* s : standing)
                EXPECT_LT(std::fabs(Pos(*s).z), 0.3f) << "they held their places";
        }
    }
}

TEST_F(AgentTest, DeactivatedAgentLeavesAndRejoinsWhereItStands) {
    NavMeshAgent* agent = nullptr;
    NavMeshAgent* other = nullptr;
    World.LoadScene("S", [&] {
        Floor();
        agent = &Agent("walker", {-5, 0, 0});
        other = &Agent("other", {0, 0, -4}); // stands where the inactive one is put
    });
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    StepSeconds(1);
    EXPECT_EQ(Navigation().AgentCount(), 2);

    agent->GetGameObject().SetActive(false);
    // No step lies between the call and the count: an agent leaves, and later rejoins, at once.
    EXPECT_EQ(Navigation().AgentCount(), 1);
    // This is 0.2 from the other agent while the radii add up to 1.0, so an active agent here
    // would push it away.
    agent->GetTransform().SetPosition({0, 0, -3.8f});
    StepSeconds(1);
    EXPECT_EQ(Pos(*other), (Vector3{0, 0, -4})) << "an inactive agent takes no room";
    EXPECT_FALSE(agent->SetDestination({5, 0, 0}));

    agent->GetGameObject().SetActive(true);
    EXPECT_EQ(Navigation().AgentCount(), 2);
    EXPECT_EQ(agent->RemainingDistance(), 0.0f) << "it comes back without a path";
    StepSeconds(1);
    EXPECT_GT(FlatDistance(Pos(*agent), Pos(*other)), 0.95f) << "rejoined at its place, pushing apart";
    // Near where the transform was put and not where the walk broke off: the agent takes its place
    // from the transform when it rejoins.
    EXPECT_LT(FlatDistance(Pos(*agent), {0, 0, -3.8f}), 1.0f);
    ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
    StepSeconds(5);
    EXPECT_NEAR(FlatDistance(Pos(*agent), {5, 0, 5}), 0, 0.05f);
}

TEST(AgentStepTest, ZeroStepMovesNothingAndLongStepsAreSplit) {
    // Builds a fresh world for every call and returns the positions in creation order, so two runs
    // can be compared index by index.
    auto run = [](const std::vector<float>& steps) {
        TestWorld world;
        std::vector<Vector3> positions;
        std::vector<NavMeshAgent*> agents;
        world.LoadScene("S", [&] {
            Floor();
            // The spacing of 0.6 is less than the 0.8 of two radii, so the agents start overlapped
            // and push each other. That makes the result sensitive to how time is cut up.
            for (int i = 0; i < 12; ++i)
                agents.push_back(
                    &Agent("a" + std::to_string(i),
                           {static_cast<float>(i % 4) * 0.6f, 0, static_cast<float>(i / 4) * 0.6f}, 0.4f));
        });
        for (auto* a : agents)
            a->SetDestination({8, 0, 8});
        for (float dt : steps)
            world.GetEngine().Step(dt);
        for (auto* a : agents)
            positions.push_back(Pos(*a));
        return positions;
    };
    Log::SetConsoleEnabled(false);
    const auto start = run({});
    const auto still = run({0, 0, 0});
    for (std::size_t i = 0; i < start.size(); ++i)
        EXPECT_EQ(still[i], start[i]);
    // Both runs cover one second, in 2 and in 10 steps. Adding up differently split floats may
    // differ slightly, hence a tolerance here and exact equality only for the repeated run.
    const auto whole = run({0.5f, 0.5f});
    const auto parts = run({0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f});
    for (std::size_t i = 0; i < whole.size(); ++i)
        EXPECT_LT(FlatDistance(whole[i], parts[i]), 1e-3f) << i;
    EXPECT_EQ(whole, run({0.5f, 0.5f})) << "the same run gives the same result";
}

TEST_F(AgentTest, DestinationOffTheMeshGoesToTheNearestPoint) {
    NavMeshAgent* agent = nullptr;
    World.LoadScene("S", [&] {
        Floor({20, 0, 20});
        agent = &Agent("walker", {0, 0, 0});
    });
    ASSERT_TRUE(agent->SetDestination({100, 3, 0}));
    EXPECT_EQ(agent->Destination(), (Vector3{100, 3, 0}));
    StepSeconds(6);
    // The floor ends at x 10 and the agent's centre keeps about its radius of 0.5 from the edge,
    // so it halts near 9.5. The remaining distance is counted to that point, not to 100.
    EXPECT_GT(Pos(*agent).x, 9.0f);
    EXPECT_LT(Pos(*agent).x, 10.0f);
    EXPECT_LT(agent->RemainingDistance(), 0.01f);
}

TEST_F(AgentTest, WithoutAMeshSetDestinationFailsWithAnError) {
    NavMeshAgent* agent = nullptr;
    NavMeshAgent* offMesh = nullptr;
    World.LoadScene("S", [&] {
        agent = &Agent("lost", {0, 0, 0});
        offMesh = &Agent("far", {0, 0, 0});
    });
    EXPECT_FALSE(agent->SetDestination({1, 0, 0}));
    EXPECT_TRUE(Logs().Contains("lost: SetDestination can only be called", LogLevel::Error));

    World.LoadScene("T", [&] {
        Floor({10, 0, 10});
        offMesh = &Agent("far", {50, 0, 0});
        agent = &Agent("here", {0, 0, 0});
    });
    // The floor ends at x 5, 45 away from the agent. The warning is there after loading, before a
    // step or a destination.
    EXPECT_TRUE(Logs().Contains("far: the navigation agent is not close enough", LogLevel::Warning));
    EXPECT_FALSE(offMesh->SetDestination({1, 0, 0}));
    // This agent does stand on the mesh, so the NaN alone is the reason for the refusal.
    EXPECT_FALSE(agent->SetDestination({std::nanf(""), 0, 0}));
    agent->GetGameObject().SetActive(false);
    EXPECT_FALSE(agent->SetDestination({1, 0, 0}));
}

TEST_F(AgentTest, MovingTheTransformPutsTheAgentThereAndItGoesOn) {
    NavMeshAgent* agent = nullptr;
    World.LoadScene("S", [&] { Floor(), agent = &Agent("walker", {-10, 0, 0}); });
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    StepSeconds(1);
    // No new destination is given after the jump, so arriving at x 10 shows that the old one is
    // kept and walked to from the new place.
    agent->GetTransform().SetPosition({0, 0, 8});
    StepFrames(1);
    EXPECT_LT(FlatDistance(Pos(*agent), {0, 0, 8}), 0.2f);
    StepSeconds(8);
    EXPECT_NEAR(FlatDistance(Pos(*agent), {10, 0, 0}), 0, 0.05f);
}

TEST_F(AgentTest, TurnsTowardsItsMotionAtItsAngularSpeed) {
    NavMeshAgent* agent = nullptr;
    World.LoadScene("S", [&] { Floor(), agent = &Agent("walker", {0, 0, 0}); });
    agent->AngularSpeed = 90;
    agent->Acceleration = 1000;
    ASSERT_TRUE(agent->SetDestination({10, 0, 0})); // facing +z, going +x: a quarter turn
    // At 90 degrees per second half a second turns it by 45. The huge acceleration makes it move
    // along +x from the first frame, so the turn has one fixed target.
    StepSeconds(0.5f);
    Vector3 f = agent->GetTransform().Forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * 180 / 3.14159265f, 45.0f, 2.0f);
    StepSeconds(1);
    f = agent->GetTransform().Forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-3f);
}

} // namespace
