// An agent's way over the navigation mesh: where it stands, where it goes and the polygons in between,
// kept and moved as Detour's path corridor (dtPathCorridor) keeps and moves them, with the same results. A
// move that stays inside the agent's polygon, and the corners of a way that lies inside one polygon, are
// worked out without a search of the mesh.
#pragma once

#include "engine/math/Vector.h"

#include <cstdint>
#include <vector>

namespace engine {

class NavMesh;

class PathCorridor {
public:
    /// Holds up to `maxPath` polygons.
    explicit PathCorridor(int maxPath);

    /// Stands at `position` in `polygon`, with nowhere to go.
    void Reset(std::uint32_t polygon, Vector3 position);
    /// Heads for `target` through `polygons`, the first of which holds the position.
    void SetCorridor(Vector3 target, const std::uint32_t* polygons, int count);
    /// Moves towards `to` over the mesh surface as far as it gets, on the surface; the polygons left behind
    /// leave the corridor. False, with nothing moved, when the mesh refuses the move.
    bool MovePosition(Vector3 to, const NavMesh& mesh);
    /// Up to `most` corners of the straight way ahead (x, y, z each into `verts`, Detour's straight-path
    /// flags and polygons), leaving out those within 0.01 of the position; returns their number.
    int FindCorners(float* verts, unsigned char* flags, std::uint32_t* polygons, int most,
                    const NavMesh& mesh) const;

    Vector3 Position() const { return {_position[0], _position[1], _position[2]}; }
    Vector3 Target() const { return {_target[0], _target[1], _target[2]}; }
    std::uint32_t FirstPolygon() const { return _count > 0 ? _path[0] : 0; }
    int Count() const { return _count; }
    /// Changes whenever the polygons change (a reset, a new corridor, a move that left polygons behind or
    /// entered new ones), so that what was worked out from them can be kept until then.
    std::uint32_t Version() const { return _version; }

private:
    std::vector<std::uint32_t> _path;
    int _count = 0;
    std::uint32_t _version = 0;
    float _position[3] = {};
    float _target[3] = {};
};

} // namespace engine
