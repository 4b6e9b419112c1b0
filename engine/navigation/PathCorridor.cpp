#include "engine/navigation/PathCorridor.h"

#include "engine/navigation/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

constexpr int MaxVisited = 16;             // as dtPathCorridor
constexpr float MinCornerDistance = 0.01f; // corners this close to the position are passed

void Copy(float* to, Vector3 v) {
    to[0] = v.x;
    to[1] = v.y;
    to[2] = v.z;
}

} // namespace

PathCorridor::PathCorridor(int maxPath) : _path(static_cast<std::size_t>(std::max(maxPath, 1))) {}

void PathCorridor::Reset(std::uint32_t polygon, Vector3 position) {
    _path[0] = polygon;
    _count = 1;
    Copy(_position, position);
    Copy(_target, position);
    ++_version;
}

void PathCorridor::SetCorridor(Vector3 target, const std::uint32_t* polygons, int count) {
    Copy(_target, target);
    _count = std::clamp(count, 0, static_cast<int>(_path.size()));
    std::copy(polygons, polygons + _count, _path.begin());
    ++_version;
}

bool PathCorridor::MovePosition(Vector3 to, const NavMesh& mesh) {
    if (_count == 0)
        return false;
    const float next[3] = {to.x, to.y, to.z};
    // A point inside the first polygon is where a walk over the surface ends at once, having visited that
    // polygon alone, which keeps the corridor as it is (unless the corridor comes back to that polygon).
    const std::uint32_t first = _path[0];
    if (mesh.Contains(first, next) &&
        std::find(_path.begin() + 1, _path.begin() + _count, first) == _path.begin() + _count) {
        float height = _position[1];
        if (const auto flat = mesh.FlatHeight(first))
            height = *flat;
        else
            mesh.Query().getPolyHeight(first, next, &height);
        _position[0] = next[0];
        _position[1] = height;
        _position[2] = next[2];
        return true;
    }
    float result[3];
    dtPolyRef visited[MaxVisited];
    int visitedCount = 0;
    if (dtStatusFailed(mesh.Query().moveAlongSurface(first, _position, next, &mesh.Filter(), result, visited,
                                                     &visitedCount, MaxVisited)))
        return false;
    const int count = dtMergeCorridorStartMoved(_path.data(), _count, static_cast<int>(_path.size()), visited,
                                                visitedCount);
    if (count != _count || _path[0] != first)
        ++_version;
    _count = count;
    float height = _position[1];
    mesh.Query().getPolyHeight(_path[0], result, &height);
    result[1] = height;
    dtVcopy(_position, result);
    return true;
}

int PathCorridor::FindCorners(float* verts, unsigned char* flags, std::uint32_t* polygons, int most,
                              const NavMesh& mesh) const {
    if (_count == 0 || most < 1)
        return 0;
    int count = 0;
    if (_count == 1 && mesh.Contains(_path[0], _position) && mesh.Contains(_path[0], _target)) {
        // Both ends inside one polygon: the straight way is the target itself.
        if (dtVdist2DSqr(_target, _position) > dtSqr(MinCornerDistance)) {
            dtVcopy(verts, _target);
            flags[0] = DT_STRAIGHTPATH_END;
            polygons[0] = 0;
            count = 1;
        }
        return count;
    }
    mesh.Query().findStraightPath(_position, _target, _path.data(), _count, verts, flags, polygons, &count,
                                  most);
    // Corners too close to the position are passed already.
    while (count > 0) {
        if ((flags[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) ||
            dtVdist2DSqr(&verts[0], _position) > dtSqr(MinCornerDistance))
            break;
        --count;
        if (count > 0) {
            std::memmove(flags, flags + 1, sizeof(unsigned char) * static_cast<std::size_t>(count));
            std::memmove(polygons, polygons + 1, sizeof(std::uint32_t) * static_cast<std::size_t>(count));
            std::memmove(verts, verts + 3, sizeof(float) * 3 * static_cast<std::size_t>(count));
        }
    }
    // Nothing beyond an off-mesh link.
    for (int i = 0; i < count; ++i)
        if (flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)
            return i + 1;
    return count;
}

} // namespace engine
