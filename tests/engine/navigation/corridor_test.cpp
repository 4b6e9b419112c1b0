/*
 * Checks the engine's path corridor and polygon queries against Detour by running both on one
 * navigation mesh and requiring equal results. The first test starts a Detour corridor and an
 * engine corridor from the same path, feeds both the same target at every step, and compares
 * corners, position, polygon count and first polygon. The second compares containment and flat
 * heights with answers worked out from Detour's own tile data. Both build the same level and seed
 * the random generator, so a failing walk and step can be replayed.
 */
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/PathCorridor.h"
#include "tests/support/EngineFixture.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cstring>
#include <string>
#include <vector>

using namespace engine;
using engine::testing::EngineTest;

namespace {

constexpr int MaxPath = 256;
constexpr int MaxCorners = 8;

// The output of one corner query in the layout Detour fills: three floats, one flag byte and one
// polygon reference per corner.
struct Corners {
    int Count = 0;
    float Verts[MaxCorners * 3] = {};
    unsigned char Flags[MaxCorners] = {};
    dtPolyRef Polys[MaxCorners] = {};

    // Only the first Count entries are compared, so leftovers past the end don't matter. The
    // comparison is by bytes, stricter than float equality: 0.0 and -0.0 would count as different.
    bool operator==(const Corners& o) const {
        return Count == o.Count &&
               std::memcmp(Verts, o.Verts, sizeof(float) * 3 * static_cast<std::size_t>(Count)) == 0 &&
               std::memcmp(Flags, o.Flags, static_cast<std::size_t>(Count)) == 0 &&
               std::memcmp(Polys, o.Polys, sizeof(dtPolyRef) * static_cast<std::size_t>(Count)) == 0;
    }
};

class PathCorridorTest : public EngineTest {
protected:
    // Loads a 30 by 30 floor with a tilted ramp and three walls, then hands out the navigation
    // system's mesh. The reference points at a mesh the system holds, so don't load another scene
    // while using it.
    const NavMesh& BuildLevel() {
        World.LoadScene("S", [] {
            GameObject::Create("floor").AddComponent<NavMeshSurface>().Size = {30, 0, 30};
            auto& ramp = GameObject::Create("ramp"); // a slope: polygons that are not flat
            ramp.GetTransform().SetPosition({8, 0.5f, 8});
            ramp.GetTransform().SetEulerAngles({-10, 0, 0});
            ramp.AddComponent<NavMeshSurface>().Size = {6, 0.2f, 8};
            for (Vector3 at : {Vector3{0, 1, 0}, Vector3{-6, 1, 5}, Vector3{4, 1, -7}}) {
                auto& wall = GameObject::Create("wall");
                wall.GetTransform().SetPosition(at);
                wall.AddComponent<NavMeshObstacle>().Size = {1, 2, 8};
            }
        });
        const NavMesh* mesh = GetEngine().GetSystem<NavigationSystem>().Mesh();
        EXPECT_NE(mesh, nullptr);
        return *mesh;
    }
};

Vector3 Position(const dtPathCorridor& c) {
    return {c.getPos()[0], c.getPos()[1], c.getPos()[2]};
}

// Our corridor against Detour's own, bit for bit, over walks with the turns and shoves a crowd gives them:
// into walls, off the mesh's edge, up and down the slope, and moves that stay inside one polygon.
TEST_F(PathCorridorTest, MovesAndCornersMatchDetoursCorridor) {
    const NavMesh& mesh = BuildLevel();
    ASSERT_GT(mesh.PolygonCount(), 4);
    Random::InitState(11);
    std::vector<dtPolyRef> path(MaxPath);
    int quickMoves = 0, moves = 0;
    for (int walk = 0; walk < 40; ++walk) {
        auto start =
            mesh.FindNearest({Random::Range(-14.0f, 14.0f), 0, Random::Range(-14.0f, 14.0f)}, {2, 4, 2});
        auto end =
            mesh.FindNearest({Random::Range(-14.0f, 14.0f), 0, Random::Range(-14.0f, 14.0f)}, {2, 4, 2});
        // A random point can have no polygon within the search box; such a walk is skipped and
        // adds nothing to the move counts.
        if (!start || !end)
            continue;
        dtPathCorridor theirs;
        ASSERT_TRUE(theirs.init(MaxPath));
        PathCorridor ours(MaxPath);
        const float from[3] = {start->Position.x, start->Position.y, start->Position.z};
        const float to[3] = {end->Position.x, end->Position.y, end->Position.z};
        // Both corridors are first reset to the start polygon and position, then given the full
        // path, so they enter the walk in the same state.
        theirs.reset(start->Polygon, from);
        ours.Reset(start->Polygon, start->Position);
        int count = 0;
        mesh.Query().findPath(start->Polygon, end->Polygon, from, to, &mesh.Filter(), path.data(), &count,
                              MaxPath);
        ASSERT_GT(count, 0);
        theirs.setCorridor(to, path.data(), count);
        ours.SetCorridor(end->Position, path.data(), count);
        // The corridors are not reset between steps. Each step builds on the one before, so a
        // small difference would grow, and the asserts stop at the first one.
        for (int step = 0; step < 150; ++step) {
            Corners a, b;
            a.Count =
                theirs.findCorners(a.Verts, a.Flags, a.Polys, MaxCorners, &mesh.Query(), &mesh.Filter());
            b.Count = ours.FindCorners(b.Verts, b.Flags, b.Polys, MaxCorners, mesh);
            ASSERT_TRUE(a == b) << "walk " << walk << " step " << step << ": " << a.Count << " corners, "
                                << b.Count << " ours";
            // Towards the next corner with a sideways shove, now and then a long jump across anything.
            Vector3 p = Position(theirs);
            // With no corners left, the aim is the current position, so only the random shove
            // moves the corridor.
            Vector3 aim = a.Count > 0 ? Vector3{a.Verts[0], a.Verts[1], a.Verts[2]} : p;
            Vector3 d = aim - p;
            d.y = 0;
            // Caps the stride at 0.25 and leaves shorter ones alone, which also avoids dividing by
            // zero. A corner 2 units away scales d by 0.125, giving a length of 0.25.
            if (d.Magnitude() > 0.25f)
                d = d * (0.25f / d.Magnitude());
            d += Vector3{Random::Range(-0.15f, 0.15f), 0, Random::Range(-0.15f, 0.15f)};
            // True at steps 36, 73, 110 and 147, so a full walk has four jumps. The jump replaces
            // the stride and the shove.
            if (step % 37 == 36)
                d = Vector3{Random::Range(-4.0f, 4.0f), 0, Random::Range(-4.0f, 4.0f)};
            const Vector3 next = p + d;
            const float n[3] = {next.x, next.y, next.z};
            // Must be asked before the move, because movePosition can change the corridor's first
            // polygon.
            const bool inside = mesh.Contains(theirs.getFirstPoly(), n);
            EXPECT_EQ(theirs.movePosition(n, &mesh.Query(), &mesh.Filter()), ours.MovePosition(next, mesh));
            ++moves;
            quickMoves += inside ? 1 : 0;
            ASSERT_EQ(Position(theirs), ours.Position()) << "walk " << walk << " step " << step;
            ASSERT_EQ(theirs.getPathCount(), ours.Count());
            ASSERT_EQ(theirs.getFirstPoly(), ours.FirstPolygon());
        }
    }
    // Both kinds of move were tried, many times.
    EXPECT_GT(quickMoves, moves / 4);
    // Moves that leave the first polygon must be more than a tenth. With 6000 moves, the count of
    // inside moves has to lie between 1500 and 5400, both ends excluded.
    EXPECT_LT(quickMoves, moves - moves / 10);
}

TEST_F(PathCorridorTest, ContainmentAndFlatHeightsAgreeWithDetour) {
    const NavMesh& mesh = BuildLevel();
    int inside = 0, flat = 0, sloped = 0;
    Random::InitState(5);
    for (int i = 0; i < 600; ++i) {
        const Vector3 p{Random::Range(-15.0f, 15.0f), 0, Random::Range(-15.0f, 15.0f)};
        auto found = mesh.FindNearest(p, {1.5f, 4, 1.5f});
        if (!found)
            continue;
        // A point near the polygon, often outside it.
        const float at[3] = {found->Position.x + Random::Range(-0.5f, 0.5f), found->Position.y,
                             found->Position.z + Random::Range(-0.5f, 0.5f)};
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        ASSERT_TRUE(dtStatusSucceed(mesh.Mesh().getTileAndPolyByRef(found->Polygon, &tile, &poly)));
        float verts[DT_VERTS_PER_POLYGON * 3];
        // A Detour polygon stores indices into its tile's vertex array, while dtPointInPolygon
        // wants the coordinates packed together, so they are copied out first.
        for (int k = 0; k < poly->vertCount; ++k)
            dtVcopy(&verts[k * 3], &tile->verts[poly->verts[k] * 3]);
        const bool contained = dtPointInPolygon(at, verts, poly->vertCount);
        ASSERT_EQ(mesh.Contains(found->Polygon, at), contained);
        inside += contained ? 1 : 0;
        // An empty result means the polygon is not flat. A flat one has a single height, so it
        // must equal Detour's height exactly at any contained point.
        if (auto height = mesh.FlatHeight(found->Polygon)) {
            ++flat;
            // A value no polygon here has, so an h left unwritten could not match by chance.
            float h = -100;
            // Detour gives a height only for points over the polygon, so points outside are not
            // compared.
            if (contained) {
                ASSERT_TRUE(dtStatusSucceed(mesh.Query().getPolyHeight(found->Polygon, at, &h)));
                EXPECT_EQ(h, *height);
            }
        } else {
            ++sloped;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_GT(flat, 100);
    // These minimums keep the test from passing with one of its branches hardly used.
    EXPECT_GT(sloped, 5) << "the ramp's polygons are not flat";
    // References that are not in the mesh.
    const float origin[3] = {0, 0, 0};
    // Zero is Detour's null polygon reference. It must give a plain false, just as the unknown
    // reference below must give an empty height.
    EXPECT_FALSE(mesh.Contains(0, origin));
    EXPECT_FALSE(mesh.FlatHeight(0xffffffffu).has_value());
}

} // namespace
