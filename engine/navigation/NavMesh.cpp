/*
 * Runs the Recast stages in a fixed order to turn triangles and obstacle boxes into a one-tile
 * Detour mesh, then answers point queries on it. Build works on voxels up to the contours, hands
 * the polygons to Detour and finishes by copying each ground polygon's corners and flat height
 * into plain arrays. Contains and FlatHeight read only those arrays, while the nearest-point
 * searches go through the Detour query. A failed stage throws, and a source that leaves no polygon
 * gives null.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/core/Exceptions.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int MaxSearchNodes = 8192;
// Detour's filter passes a polygon only if it shares a bit with the include flags, so polygons
// with flag 0 are shut out.
constexpr unsigned short WalkableFlag = 1;

// The free function is a template argument, so the pointers below release Recast's objects even
// when Require throws midway.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Deleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Deleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Deleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Deleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Deleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

void Require(bool ok, const char* stage) {
    if (!ok)
        throw InvalidOperationException(std::string("Navigation mesh build failed: ") + stage);
}

// Convex hull of points on the x-z plane (monotone chain), counter-clockwise.
std::vector<Vector3> FootprintHull(const std::array<Vector3, 8>& corners) {
    std::vector<Vector3> pts(corners.begin(), corners.end());
    std::sort(pts.begin(), pts.end(),
              [](Vector3 a, Vector3 b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
    // Positive when b lies to the left of the line from o to a, with x to the right and z up.
    auto cross = [](Vector3 o, Vector3 a, Vector3 b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<Vector3> hull(pts.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Dropping on 0 too removes collinear points and duplicates: an upright box projects its
        // eight corners onto four spots, each twice.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The way back starts at the second-last point; t keeps it from popping the finished lower
    // chain.
    for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The way back ends on the starting point, so the last entry repeats the first. Points all on
    // one line leave two entries, which Build skips.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

} // namespace

void NavMeshSource::AddSolidBox(const std::array<Vector3, 8>& c) {
    // Corner i has x from bit 0, y from bit 1, z from bit 2. Each face is wound to face outwards.
    static constexpr int Faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 1, 5, 4},
                                        {2, 6, 7, 3}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    // The mean of the corners lies inside the box however it is turned or mirrored, so it tells
    // outwards from inwards.
    Vector3 centre{};
    for (const Vector3& v : c)
        centre += v / 8.0f;
    for (const auto& f : Faces) {
        // Splits the face into corners 0, 1, 2 and 0, 2, 3 of its row.
        for (int tri = 0; tri < 2; ++tri) {
            Vector3 a = c[f[0]], b = c[f[1 + tri]], d = c[f[2 + tri]];
            Vector3 normal = Vector3::Cross(b - a, d - a);
            // Recast takes a triangle as walkable only if its normal points up, so the winding
            // decides what is ground. A box of zero height gives about 0 here, and one of its two
            // large faces points up either way.
            if (Vector3::Dot(normal, (a + b + d) / 3.0f - centre) < 0)
                std::swap(b, d); // mirrored or negative scale
            Triangles.insert(Triangles.end(), {a, b, d});
        }
    }
}

NavMesh::~NavMesh() {
    // The query refers to the mesh, so it goes first. Both calls accept null, which a build that
    // throws halfway relies on.
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshSource& source, const NavMeshBuildSettings& s) {
    if (source.Triangles.size() < 3)
        return nullptr;
    // The negated comparisons also reject NaN, which would pass a plain "<= 0" test.
    if (!(s.CellSize > 0) || !(s.CellHeight > 0) || !(s.AgentHeight > 0) || !(s.AgentRadius >= 0) ||
        !(s.MaxClimb >= 0))
        throw ArgumentException("Navigation mesh settings: cell sizes and agent height must be above 0");

    // Recast puts a surface one voxel above the voxel it lies in; lowering the input by one voxel keeps
    // the mesh on the surfaces themselves.
    const int triangleCount = static_cast<int>(source.Triangles.size() / 3);
    std::vector<float> verts;
    verts.reserve(static_cast<std::size_t>(triangleCount) * 9);
    std::vector<int> tris(static_cast<std::size_t>(triangleCount) * 3);
    for (int i = 0; i < triangleCount * 3; ++i) {
        const Vector3& v = source.Triangles[static_cast<std::size_t>(i)];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            throw ArgumentException("Navigation mesh source: a walkable surface has a non-finite corner");
        verts.insert(verts.end(), {v.x, v.y - s.CellHeight, v.z});
        // No vertices are shared between triangles, so each index is simply its own position.
        tris[static_cast<std::size_t>(i)] = i;
    }
    const int vertCount = triangleCount * 3;

    rcConfig cfg{};
    cfg.cs = s.CellSize;
    cfg.ch = s.CellHeight;
    cfg.walkableSlopeAngle = s.MaxSlope;
    // Rounding goes against the agent: height and radius up, climb down. A radius of 0.5 with
    // cells of 0.2 is 2.5 cells and becomes 3, so 0.6 units are kept clear.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.MaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas count cells: at a cell size of 0.2, isolated regions under 64 cells (2.56 square
    // units) are dropped, and those under 400 (16 square units) are merged into neighbours where
    // possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Must not exceed DT_VERTS_PER_POLYGON, or Detour refuses the tile data.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), vertCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied as long long so a huge grid cannot overflow int before the test. The limit is
    // 67,108,864 columns: with cells of 0.2, a square must stay under about 1638 units a side.
    Require(cfg.width > 0 && cfg.height > 0 &&
                static_cast<long long>(cfg.width) * cfg.height < 64LL * 1024 * 1024,
            "the walkable area is empty or too large for the cell size");

    rcContext ctx(false);
    Heightfield solid(rcAllocHeightfield());
    Require(solid &&
                rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch),
            "heightfield");
    // 0 is Recast's unwalkable area. Triangles that are too steep keep it but are still
    // rasterised, so they block as walls.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), vertCount, tris.data(), triangleCount,
                            areas.data());
    Require(rcRasterizeTriangles(&ctx, verts.data(), vertCount, tris.data(), areas.data(), triangleCount,
                                 *solid, cfg.walkableClimb),
            "rasterisation");
    // The first filter can make low obstacles walkable again, so it runs before the two that
    // remove ledges and spots with too little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    Require(chf && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf),
            "compact heightfield");
    solid.reset();

    // Obstacles before erosion, so the agent radius keeps agents off them too.
    for (const auto& box : source.Obstacles) {
        std::vector<Vector3> hull = FootprintHull(box);
        // A box seen edge-on from above covers no area.
        if (hull.size() < 3)
            continue;
        // The range comes from all eight corners, as the hull keeps just one of those that share a
        // spot.
        float hmin = box[0].y, hmax = box[0].y;
        for (const Vector3& v : box) {
            hmin = std::min(hmin, v.y);
            hmax = std::max(hmax, v.y);
        }
        std::vector<float> poly;
        for (const Vector3& v : hull)
            poly.insert(poly.end(), {v.x, v.y, v.z});
        // Only x and z of the hull count; the height range does the rest. Starting MaxClimb lower
        // catches the floor under a slightly raised box: a bottom at 0.3 with a climb of 0.4 cuts
        // from -0.1, so ground at 0 goes. Ground above the top stays.
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(hull.size()), hmin - s.MaxClimb, hmax,
                             RC_NULL_AREA, *chf);
    }
    Require(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf), "erosion");
    // The region step grows its regions from this field, so it has to come after the last change
    // to the areas.
    Require(rcBuildDistanceField(&ctx, *chf), "distance field");
    Require(rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea), "regions");

    ContourSet contours(rcAllocContourSet());
    Require(contours && rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours),
            "contours");
    PolyMesh pmesh(rcAllocPolyMesh());
    Require(pmesh && rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh), "polygons");
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    Require(dmesh && rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                           *dmesh),
            "detail mesh");
    // Happens when all ground is too steep, covered or eroded away. Leaves before
    // dtCreateNavMeshData, which would report this as a failure.
    if (pmesh->npolys == 0)
        return nullptr;
    // Detour indexes vertices with 16 bits; testing here lets the error name the cause.
    Require(pmesh->nverts < 0xffff, "too many vertices for one tile");
    // Recast leaves the flags at 0, and the filter would then reject the whole mesh.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? WalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Agent sizes go in as world units here, not as the voxel counts in cfg.
    params.walkableHeight = s.AgentHeight;
    params.walkableRadius = s.AgentRadius;
    params.walkableClimb = s.MaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    // Copies the arrays into one block, so the Recast meshes may be freed when Build returns. The
    // block is ours until the mesh takes it over.
    Require(dtCreateNavMeshData(&params, &data, &dataSize), "tile data");

    // The constructor is private, so make_unique cannot be used. From here on a throw frees the
    // Detour objects through the destructor.
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->_settings = s;
    mesh->_polygonCount = pmesh->npolys;
    mesh->_mesh = dtAllocNavMesh();
    if (mesh->_mesh == nullptr) {
        dtFree(data);
        Require(false, "allocation");
    }
    // With DT_TILE_FREE_DATA the mesh owns the block once init succeeds; after a failure it must
    // be freed by hand, before Require throws.
    if (dtStatusFailed(mesh->_mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Require(false, "tile");
    }
    mesh->_query = dtAllocNavMeshQuery();
    Require(mesh->_query && dtStatusSucceed(mesh->_query->init(mesh->_mesh, MaxSearchNodes)), "query");
    mesh->_filter = std::make_unique<dtQueryFilter>();
    mesh->_filter->setIncludeFlags(WalkableFlag);
    mesh->MeasureOutlines();
    return mesh;
}

void NavMesh::MeasureOutlines() {
    // Ties the fixed corner arrays to Detour's limit, so the copy below cannot run past them.
    static_assert(Outline::Most == DT_VERTS_PER_POLYGON);
    // The cast selects the public const overload of getTile.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(_mesh)->getTile(0);
    if (tile == nullptr || tile->header == nullptr)
        return;
    // Polygon i of the tile has this reference plus i, which lets Find index the outlines by
    // subtraction.
    _firstPolygon = _mesh->getPolyRefBase(tile);
    _outlines.assign(static_cast<std::size_t>(tile->header->polyCount), Outline{});
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        Outline& outline = _outlines[static_cast<std::size_t>(i)];
        // Stays NaN unless the polygon passes every test below, so FlatHeight gives nothing for
        // it.
        outline.Flat = std::nanf("");
        if (poly.getType() != DT_POLYTYPE_GROUND)
            continue;
        outline.Count = poly.vertCount;
        for (int k = 0; k < poly.vertCount; ++k) {
            outline.X[k] = tile->verts[poly.verts[k] * 3];
            outline.Z[k] = tile->verts[poly.verts[k] * 3 + 2];
        }
        if (poly.vertCount == 0)
            continue;
        // Vertices are x, y, z triples, so offset 1 is the height. The comparison is exact: any
        // difference makes the polygon uneven.
        const float height = tile->verts[poly.verts[0] * 3 + 1];
        bool flat = true;
        for (int k = 0; k < poly.vertCount; ++k)
            flat = flat && tile->verts[poly.verts[k] * 3 + 1] == height;
        const dtPolyDetail& detail = tile->detailMeshes[i];
        // The detail mesh stores only the vertices added to the polygon's own corners, which were
        // compared above.
        for (unsigned k = 0; k < detail.vertCount; ++k)
            flat = flat && tile->detailVerts[(detail.vertBase + k) * 3 + 1] == height;
        if (flat)
            outline.Flat = height;
    }
}

const NavMesh::Outline* NavMesh::Find(std::uint32_t polygon) const {
    // With a first reference of 1000 and 20 polygons, 1019 gives 19 and is found, while 1020 gives
    // 20 and 999 gives 4294967295, both out of range.
    const std::uint32_t index = polygon - _firstPolygon; // wraps for references below the first
    return index < _outlines.size() ? &_outlines[index] : nullptr;
}

bool NavMesh::Contains(std::uint32_t polygon, const float* point) const {
    const Outline* outline = Find(polygon);
    if (outline == nullptr)
        return false;
    // Detour's crossing test (dtPointInPolygon), on the outline kept here.
    const float px = point[0], pz = point[2];
    bool inside = false;
    // j trails i and starts at the last corner, which closes the outline. A count of 0 skips the
    // loop and gives false.
    for (int i = 0, j = outline->Count - 1; i < outline->Count; j = i++) {
        const float xi = outline->X[i], zi = outline->Z[i], xj = outline->X[j], zj = outline->Z[j];
        // Counts edges crossed by a ray towards +x. An edge level in z fails the first test, so
        // the division never sees 0. In a square from 0 to 4, the point (1, 2) crosses only the
        // edge at x = 4 and is inside; (-1, 2) crosses two and is outside.
        if (((zi > pz) != (zj > pz)) && (px < (xj - xi) * (pz - zi) / (zj - zi) + xi))
            inside = !inside;
    }
    return inside;
}

std::optional<float> NavMesh::FlatHeight(std::uint32_t polygon) const {
    const Outline* outline = Find(polygon);
    if (outline == nullptr || std::isnan(outline->Flat))
        return std::nullopt;
    return outline->Flat;
}

std::optional<NavMeshPoint> NavMesh::FindNearest(Vector3 position, Vector3 halfExtents) const {
    const float centre[3] = {position.x, position.y, position.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // A search that finds nothing still succeeds but leaves the reference at 0, so both are tested
    // before nearest is read.
    if (dtStatusFailed(_query->findNearestPoly(centre, extents, _filter.get(), &ref, nearest)) || ref == 0)
        return std::nullopt;
    return NavMeshPoint{ref, {nearest[0], nearest[1], nearest[2]}};
}

std::optional<NavMeshPoint> NavMesh::FindNearestWithin(Vector3 position, float maxDistance) const {
    const float height = _settings.AgentHeight;
    // Caps the widening: starting from 2, nine searches reach 1.0e5.
    maxDistance = std::min(maxDistance, 1.0e5f);
    // Small boxes come first because the cost grows with the polygons they touch. With default
    // settings and a limit of 100 the reaches are 2, 8, 32 and 100.
    for (float reach = std::max(1.0f, _settings.AgentRadius * 4);; reach *= 4) {
        reach = std::min(reach, maxDistance);
        if (auto found = FindNearest(position, {reach, std::max(height, reach), reach}))
            return found;
        if (reach >= maxDistance)
            return std::nullopt;
    }
}

} // namespace engine
