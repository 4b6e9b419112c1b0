/*
 * Builds small scenes from floors and walls and checks the navigation mesh the engine makes of
 * them, mostly by asking for the mesh point nearest to a given position. A query inside a wall or
 * near an edge shows how far the walkable area was pulled back, and an empty result shows that
 * nothing walkable is near. Loading a scene replaces the mesh of the one before, and a scene with
 * no usable mesh yields a null pointer.
 */
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using engine::testing::EngineTest;

namespace {

class NavMeshTest : public EngineTest {
protected:
    NavigationSystem& Navigation() { return GetEngine().GetSystem<NavigationSystem>(); }
    // Static, so the scene lambdas can call it without capturing the fixture.
    static void Floor(Vector3 at, Vector3 size) {
        auto& o = GameObject::Create("floor");
        o.GetTransform().SetPosition(at);
        o.AddComponent<NavMeshSurface>().Size = size;
    }
    static void Obstacle(Vector3 at, Vector3 size) {
        auto& o = GameObject::Create("wall");
        o.GetTransform().SetPosition(at);
        o.AddComponent<NavMeshObstacle>().Size = size;
    }
};

TEST_F(NavMeshTest, WalkableSurfacesMinusObstaclesWithTheAgentRadius) {
    World.LoadScene("S", [] {
        Floor({0, 0, 0}, {20, 0, 20});
        Obstacle({0, 1, 0}, {2, 2, 6});  // x -1..1, z -3..3
        Floor({0, 1.5f, 20}, {6, 3, 6}); // a raised block: its top is walkable at 3
        auto& turned = GameObject::Create("turned wall");
        turned.GetTransform().SetPosition({6, 1, 6});
        turned.GetTransform().SetEulerAngles({0, 45, 0});
        turned.AddComponent<NavMeshObstacle>().Size = {1, 2, 4};
    });
    const NavMesh* mesh = Navigation().Mesh();
    ASSERT_NE(mesh, nullptr);
    // Read from the settings rather than written as numbers, so the bounds below follow the
    // defaults if they change.
    const float radius = Navigation().BuildSettings.AgentRadius;
    const float voxel = Navigation().BuildSettings.CellSize;
    auto nearest = [&](Vector3 p) {
        auto found = mesh->FindNearest(p, {3, 3, 3});
        EXPECT_TRUE(found.has_value()) << p.x << " " << p.y << " " << p.z;
        // On a miss the far-off point makes the distance checks below fail as well, instead of
        // reading an empty result.
        return found ? found->Position : Vector3{1e9f, 1e9f, 1e9f};
    };
    // Open floor: the point itself, on the surface's height.
    EXPECT_LT(Vector3::Distance(nearest({5, 0.3f, -5}), {5, 0, -5}), 1e-3f);
    EXPECT_LT(Vector3::Distance(nearest({-7, 0, 3}), {-7, 0, 3}), 1e-3f);
    // Inside the obstacle: out beyond its side plus the agent radius.
    Vector3 out = nearest({0.5f, 0, 1});
    // The wall's side is at x = 1, so the walkable area starts one agent radius further out.
    // Rasterising to cells may push it out a little more, hence the two cells of slack in the next
    // check.
    EXPECT_GE(out.x, 1 + radius - 1e-3f);
    EXPECT_LE(out.x, 1 + radius + 2 * voxel);
    EXPECT_NEAR(out.z, 1, 1e-3f);
    // The turned obstacle covers its own turned footprint: (6.8, 6.8) is 1.1 along its long axis.
    Vector3 turnedOut = nearest({6.8f, 0, 6.8f});
    // Without the turn the wall would end at x = 6.5, leaving this point 0.3 outside its side. A
    // move of more than 0.4 shows that the turned shape was cut out.
    EXPECT_GT(Vector2(turnedOut.x - 6.8f, turnedOut.z - 6.8f).Magnitude(), 0.4f);
    // The block's top, away from its edges.
    EXPECT_LT(Vector3::Distance(nearest({0, 3.2f, 20}), {0, 3, 20}), 1e-3f);
    // Near the floor's edge: kept a radius in.
    EXPECT_LE(nearest({9.9f, 0, 0}).x, 10 - radius + 1e-3f);
}

TEST_F(NavMeshTest, OnlyActiveSurfacesAndObstaclesCount) {
    World.LoadScene("S", [] {
        Floor({0, 0, 0}, {10, 0, 10});
        auto& off = GameObject::Create("off floor");
        off.GetTransform().SetPosition({30, 0, 0});
        off.AddComponent<NavMeshSurface>();
        off.SetActive(false);
        auto& wall = GameObject::Create("off wall");
        wall.AddComponent<NavMeshObstacle>().Size = {2, 2, 2};
        wall.SetActive(false);
    });
    const NavMesh* mesh = Navigation().Mesh();
    ASSERT_NE(mesh, nullptr);
    auto atCentre = mesh->FindNearest({0, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(atCentre.has_value());
    EXPECT_LT(atCentre->Position.SqrMagnitude(), 1e-6f);
    // The inactive surface is the only thing near x = 30, so a result here would mean it had been
    // built in.
    EXPECT_FALSE(mesh->FindNearest({30, 0, 0}, {2, 2, 2}).has_value());

    // An obstacle alone gives nothing to walk on, so there is no mesh at all rather than an empty
    // one.
    World.LoadScene("Nothing walkable", [] { Obstacle({0, 0, 0}, {1, 1, 1}); });
    EXPECT_EQ(Navigation().Mesh(), nullptr);
}

TEST_F(NavMeshTest, EachSceneGetsItsOwnMesh) {
    World.LoadScene("A", [] { Floor({0, 0, 0}, {10, 0, 10}); });
    World.LoadScene("B", [] { Floor({50, 0, 0}, {10, 0, 10}); });
    const NavMesh* mesh = Navigation().Mesh();
    ASSERT_NE(mesh, nullptr);
    // Scene A's floor lay here. Finding nothing shows that its polygons did not carry over into
    // scene B.
    EXPECT_FALSE(mesh->FindNearest({0, 0, 0}, {2, 2, 2}).has_value());
    EXPECT_TRUE(mesh->FindNearest({50, 0, 0}, {2, 2, 2}).has_value());
}

TEST_F(NavMeshTest, AFailedBuildIsLoggedAndLeavesNoMesh) {
    // Set before the scene loads, so that the build for this scene meets the bad cell size.
    Navigation().BuildSettings.CellSize = 0;
    World.LoadScene("Broken", [] { Floor({0, 0, 0}, {10, 0, 10}); });
    EXPECT_EQ(Navigation().Mesh(), nullptr);
    // The message names the scene, so a failed build can be traced to its source.
    EXPECT_TRUE(Logs().Contains("Scene 'Broken': Navigation mesh settings", LogLevel::Error));
}

} // namespace
