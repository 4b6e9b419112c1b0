#include "engine/navigation/NavigationSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/PathCorridor.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

namespace engine {
namespace {

static_assert(std::is_same_v<dtPolyRef, std::uint32_t>);

constexpr int MaxPath = 256;
constexpr int LengthCorners = 32;
constexpr int MaxNeighbours = 8;      // overlaps pushed apart per agent
constexpr int AvoidNeighbours = 6;    // meetings avoided per moving agent
constexpr float TimeHorizon = 0.5f;   // how far ahead meetings are avoided, seconds
constexpr float MaxAvoidRange = 2.5f; // neighbours further off are not looked at
constexpr float AvoidMargin = 0.05f;
constexpr float ResolveFactor = 0.7f;
constexpr int ResolveIterations = 4;
constexpr float Separation = 2e-3f; // overlaps are pushed this much past touching, so they end
constexpr float DestinationSearch = 1.0e4f;
constexpr float NearCell = 1.5f;
// An agent this close to its end that touches an agent which has arrived at nearly the same end arrives too.
constexpr float GroupReach = 4.0f;
constexpr float GroupTarget = 1.0f;

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}
Vector3 ClampLength(Vector3 v, float max) {
    float m = v.Magnitude();
    return m > max && m > 0 ? v * (max / m) : v;
}
// The right-hand side of a horizontal direction (y up, z forward).
Vector3 RightOf(Vector3 d) {
    return {d.z, 0, -d.x};
}
void ToArray(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vector3 FromArray(const float* a) {
    return {a[0], a[1], a[2]};
}
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Agents sorted by cell of a uniform x-z grid over the box they cover; cells go row by row, so a row of
// cells is one run of entries, and each entry keeps its position. A search goes out ring by ring from the
// cell of its point and stops once no cell further out can hold anything nearer than what it has found, so
// a dense crowd does not make it look at more agents.
struct Grid {
    struct Item {
        std::uint32_t Index;
        float X, Z;
    };
    float Size = 1;
    float OriginX = 0, OriginZ = 0;
    std::int64_t Width = 0, Height = 0;
    std::vector<std::uint32_t> Start; // per cell, row by row, and one past the last
    std::vector<Item> Items;
    std::vector<Item> Kept;           // scratch of Build
    std::vector<std::uint32_t> Cells; // scratch of Build
    std::vector<std::uint32_t> Fill;  // scratch of Build

    // Clamped before the conversion, so a point far off the grid gives its edge.
    std::int64_t Column(float x) const {
        return static_cast<std::int64_t>(
            std::clamp((x - OriginX) / Size, 0.0f, static_cast<float>(Width - 1)));
    }
    std::int64_t Row(float z) const {
        return static_cast<std::int64_t>(
            std::clamp((z - OriginZ) / Size, 0.0f, static_cast<float>(Height - 1)));
    }

    /// Puts in the agents that `keep` accepts, at the point `where` gives; cells are `cellSize` wide, or
    /// wider when the agents are spread so far that the grid would get too many.
    template <class Bodies, class Where, class Keep>
    void Build(const Bodies& bodies, float cellSize, Where where, Keep keep) {
        Kept.clear();
        float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (!keep(bodies[i]))
                continue;
            const Vector3 p = where(bodies[i]);
            if (!std::isfinite(p.x) || !std::isfinite(p.z))
                continue;
            if (Kept.empty()) {
                minX = maxX = p.x;
                minZ = maxZ = p.z;
            }
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z);
            maxZ = std::max(maxZ, p.z);
            Kept.push_back({static_cast<std::uint32_t>(i), p.x, p.z});
        }
        Items.clear();
        Width = Height = 0;
        if (Kept.empty())
            return;
        const double spanX = double(maxX) - minX, spanZ = double(maxZ) - minZ;
        const double most = std::max(1024.0, 4.0 * static_cast<double>(Kept.size()));
        double size = cellSize;
        while ((spanX / size + 1) * (spanZ / size + 1) > most)
            size *= 2;
        Size = static_cast<float>(size);
        OriginX = minX;
        OriginZ = minZ;
        Width = static_cast<std::int64_t>(spanX / size) + 1;
        Height = static_cast<std::int64_t>(spanZ / size) + 1;
        const std::size_t cells = static_cast<std::size_t>(Width * Height);
        Start.assign(cells + 1, 0);
        Cells.resize(Kept.size());
        for (std::size_t k = 0; k < Kept.size(); ++k) {
            const auto cell = static_cast<std::uint32_t>(Row(Kept[k].Z) * Width + Column(Kept[k].X));
            Cells[k] = cell;
            ++Start[cell + 1];
        }
        for (std::size_t c = 0; c < cells; ++c)
            Start[c + 1] += Start[c];
        Fill.assign(Start.begin(), Start.end() - 1);
        Items.resize(Kept.size());
        for (std::size_t k = 0; k < Kept.size(); ++k)
            Items[Fill[Cells[k]]++] = Kept[k];
    }

    /// The nearest `Most` agents within `range` of `p` (flat distance) that `accept(index, squared
    /// distance)` takes, nearest first, into `found` and `foundD2`; returns how many.
    template <int Most, class Accept>
    int Nearest(Vector3 p, float range, Accept&& accept, std::uint32_t* found, float* foundD2) const {
        if (Items.empty() || !(range >= 0) || !std::isfinite(p.x) || !std::isfinite(p.z))
            return 0;
        const float r2 = range * range;
        int count = 0;
        auto visit = [&](std::size_t cell, std::size_t cellEnd) {
            for (std::uint32_t k = Start[cell], end = Start[cellEnd]; k < end; ++k) {
                const Item& item = Items[k];
                const float dx = item.X - p.x, dz = item.Z - p.z;
                const float d2 = dx * dx + dz * dz;
                if (d2 > r2 || (count == Most && d2 >= foundD2[Most - 1]) || !accept(item.Index, d2))
                    continue;
                int at = count;
                if (count == Most)
                    --at;
                else
                    ++count;
                while (at > 0 && foundD2[at - 1] > d2) {
                    foundD2[at] = foundD2[at - 1];
                    found[at] = found[at - 1];
                    --at;
                }
                foundD2[at] = d2;
                found[at] = item.Index;
            }
        };
        // A range within one cell: the block of cells it covers, one run per row, is fewer and longer runs
        // than going ring by ring (and holds the same entries).
        if (range <= Size) {
            const std::int64_t x0 = Column(p.x - range), x1 = Column(p.x + range);
            const std::int64_t z0 = Row(p.z - range), z1 = Row(p.z + range);
            for (std::int64_t z = z0; z <= z1; ++z) {
                const auto row = static_cast<std::size_t>(z * Width);
                visit(row + static_cast<std::size_t>(x0), row + static_cast<std::size_t>(x1) + 1);
            }
            return count;
        }
        // The cell of `p` (outside the grid it is a virtual one) and how far `p` is from its edges.
        const float fx = (p.x - OriginX) / Size, fz = (p.z - OriginZ) / Size;
        const float cellX = std::floor(fx), cellZ = std::floor(fz);
        const float edge =
            Size * std::min({fx - cellX, cellX + 1 - fx, fz - cellZ, cellZ + 1 - fz}) - 1e-3f * Size;
        const auto cx = static_cast<std::int64_t>(std::clamp(cellX, -1.0e9f, 1.0e9f));
        const auto cz = static_cast<std::int64_t>(std::clamp(cellZ, -1.0e9f, 1.0e9f));
        for (std::int64_t r = 0;; ++r) {
            if (r > 0) {
                // Everything in ring r is at least this far.
                const float bound = static_cast<float>(r - 1) * Size + edge;
                if (bound > range || (count == Most && bound > 0 && bound * bound >= foundD2[Most - 1]))
                    break;
            }
            const std::int64_t x0 = std::max<std::int64_t>(cx - r, 0), x1 = std::min(cx + r, Width - 1);
            const std::int64_t z0 = std::max<std::int64_t>(cz - r, 0), z1 = std::min(cz + r, Height - 1);
            if (x0 > x1 || z0 > z1)
                continue; // the grid is further off
            for (std::int64_t z = z0; z <= z1; ++z) {
                const auto row = static_cast<std::size_t>(z * Width);
                if (z == cz - r || z == cz + r) {
                    visit(row + static_cast<std::size_t>(x0), row + static_cast<std::size_t>(x1) + 1);
                    continue;
                }
                if (cx - r >= 0)
                    visit(row + static_cast<std::size_t>(cx - r), row + static_cast<std::size_t>(cx - r) + 1);
                if (r > 0 && cx + r <= Width - 1)
                    visit(row + static_cast<std::size_t>(cx + r), row + static_cast<std::size_t>(cx + r) + 1);
            }
            if (cx - r <= 0 && cx + r >= Width - 1 && cz - r <= 0 && cz + r >= Height - 1)
                break; // the whole grid has been looked at
        }
        return count;
    }
};

} // namespace

struct NavigationSystem::Grids {
    Grid Near;    // every agent where it stands, for meetings
    Grid Overlap; // every agent at its tentative place
};

NavigationSystem::NavigationSystem() : _grids(std::make_unique<Grids>()), _path(MaxPath) {}
NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* a : _agents)
        if (a != nullptr)
            a->_registered = false;
}

// ---- agents joining and leaving ----

void NavigationSystem::Add(NavMeshAgent& agent) {
    if (agent._registered)
        return;
    if (!agent._corridor)
        agent._corridor = std::make_unique<PathCorridor>(MaxPath);
    agent._registered = true;
    agent._slot = _agents.size();
    _agents.push_back(&agent);
    ++_liveCount;
    agent._placed = false;
    agent._warned = false;
    agent._velocity = agent._motion = {};
    if (_mesh && MeshIsCurrent())
        Place(agent, agent.GetTransform().Position());
}

void NavigationSystem::Remove(NavMeshAgent& agent) {
    if (!agent._registered)
        return;
    _agents[agent._slot] = nullptr;
    --_liveCount;
    agent._registered = false;
    agent._placed = false;
    agent._hasDestination = agent._pathPending = agent._hasPath = agent._arrived = false;
    agent._targetValid = false;
    agent._remaining = 0;
    agent._velocity = agent._motion = {};
}

void NavigationSystem::Compact() {
    if (_liveCount == static_cast<int>(_agents.size()))
        return;
    std::size_t out = 0;
    for (NavMeshAgent* a : _agents) {
        if (a == nullptr)
            continue;
        a->_slot = out;
        _agents[out++] = a;
    }
    _agents.resize(out);
}

bool NavigationSystem::MeshIsCurrent() const {
    return _meshScene == &Engine::Current().Scenes().ActiveScene();
}

bool NavigationSystem::Place(NavMeshAgent& agent, Vector3 position) {
    agent._lastWritten = position;
    agent._placed = false;
    if (!_mesh || !Finite(position))
        return false;
    const float reach = std::max(2.0f, agent.Radius * 4);
    auto found =
        _mesh->FindNearest(position, {reach, std::max(reach, _mesh->Settings().AgentHeight * 2), reach});
    if (!found) {
        if (!agent._warned)
            Log::Warning(agent.Name() + ": the navigation agent is not close enough to the navigation mesh");
        agent._warned = true;
        return false;
    }
    agent._corridor->Reset(found->Polygon, found->Position);
    agent._cornersValid = false;
    agent._position = found->Position;
    agent._placed = true;
    agent._arrived = false;
    agent._velocity = agent._motion = {};
    if (agent._hasDestination) {
        agent._pathPending = true;
        agent._hasPath = false;
    }
    return true;
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, Vector3 target) {
    if (!Finite(target)) {
        Log::Error(agent.Name() + ": SetDestination needs a finite point");
        return false;
    }
    const bool current = MeshIsCurrent();
    if (current && (!_mesh || !agent._placed)) {
        Log::Error(
            agent.Name() +
            ": SetDestination can only be called on an active agent that has been placed on a NavMesh.");
        return false;
    }
    agent._targetValid = false;
    if (current) {
        auto end = _mesh->FindNearestWithin(target, DestinationSearch);
        if (!end)
            return false;
        agent._target = *end;
        agent._targetValid = true;
    }
    // While the scene is still loading, the path is found once its mesh is built.
    agent._destination = target;
    agent._hasDestination = true;
    agent._pathPending = true;
    agent._hasPath = false;
    agent._arrived = false;
    return true;
}

void NavigationSystem::ComputePath(NavMeshAgent& agent) {
    if (!agent._placed)
        return;
    if (!agent._targetValid) {
        auto end = _mesh->FindNearestWithin(agent._destination, DestinationSearch);
        if (!end) {
            agent._pathPending = false;
            agent._hasDestination = false;
            return;
        }
        agent._target = *end;
        agent._targetValid = true;
    }
    dtNavMeshQuery& query = _mesh->Query();
    float start[3], end[3];
    ToArray(agent._position, start);
    ToArray(agent._target.Position, end);
    int count = 0;
    query.findPath(agent._corridor->FirstPolygon(), agent._target.Polygon, start, end, &_mesh->Filter(),
                   _path.data(), &count, MaxPath);
    if (count == 0) {
        _path[0] = agent._corridor->FirstPolygon();
        count = 1;
    }
    if (_path[static_cast<std::size_t>(count - 1)] != agent._target.Polygon) {
        // Partial path: go as near as it gets.
        float closest[3];
        if (dtStatusSucceed(
                query.closestPointOnPoly(_path[static_cast<std::size_t>(count - 1)], end, closest, nullptr)))
            dtVcopy(end, closest);
    }
    agent._corridor->SetCorridor(FromArray(end), _path.data(), count);
    agent._pathPending = false;
    agent._hasPath = true;
    agent._arrived = false;
    agent._cornersValid = false;
}

// ---- the step ----

void NavigationSystem::OnLateUpdate(float deltaTime) {
    Step(deltaTime);
}

void NavigationSystem::Step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    dt = std::min(dt, MaxFrame);
    Compact();
    if (_agents.empty() || !_mesh || !MeshIsCurrent())
        return;
    for (NavMeshAgent* a : _agents) {
        Vector3 p = a->GetTransform().Position();
        if (!a->_placed || (p - a->_lastWritten).SqrMagnitude() > 1e-8f)
            Place(*a, p); // joined before the mesh existed, or moved by someone else
    }
    for (NavMeshAgent* a : _agents)
        if (a->_pathPending)
            ComputePath(*a);

    _starts.resize(_agents.size());
    for (std::size_t i = 0; i < _agents.size(); ++i)
        _starts[i] = _agents[i]->_position;
    const int parts = static_cast<int>(std::ceil(dt / MaxStep - 1e-4f));
    const float h = dt / static_cast<float>(std::max(parts, 1));
    for (int i = 0; i < std::max(parts, 1); ++i)
        Substep(h);

    for (std::size_t i = 0; i < _agents.size(); ++i) {
        NavMeshAgent* a = _agents[i];
        if (!a->_placed)
            continue;
        a->_motion = Flat(a->_position - _starts[i]) / dt;
        if (a->_motion.SqrMagnitude() < 1e-8f)
            a->_motion = {};
        WriteTransform(*a, dt);
        if (a->_hasPath && !a->_cornersValid)
            MeasurePath(*a);
    }
}

void NavigationSystem::MeasurePath(NavMeshAgent& agent) {
    float verts[LengthCorners * 3];
    unsigned char flags[LengthCorners];
    dtPolyRef polys[LengthCorners];
    const int n = agent._corridor->FindCorners(verts, flags, polys, LengthCorners, *_mesh);
    float length = 0;
    Vector3 previous = agent._position;
    bool end = n == 0;
    for (int i = 0; i < n; ++i) {
        Vector3 corner = FromArray(&verts[i * 3]);
        length += Vector3::Distance(previous, corner);
        previous = corner;
        if (flags[i] & DT_STRAIGHTPATH_END)
            end = true;
    }
    if (!end) // more corners than we measure: the rest as the crow flies
        length += Vector3::Distance(previous, agent._corridor->Target());
    agent._remaining = length;
    agent._endInSight = end;
    agent._cornerCount = n;
    agent._firstCorner = n > 0 ? FromArray(verts) : agent._position;
    agent._cornersValid = true;
}

Vector3 NavigationSystem::FollowPath(NavMeshAgent& a) {
    if (!a._placed || !a._hasPath)
        return {};
    if (!a._cornersValid)
        MeasurePath(a);
    const float length = a._remaining;
    const int n = a._cornerCount;
    const bool endKnown = a._endInSight;

    const float stopping = std::max(0.0f, a.StoppingDistance);
    if (a._arrived) {
        if (length <= std::max(stopping, a._arrivedLength) + std::max(0.1f, a.Radius))
            return {};
        a._arrived = false; // pushed off: walk back
    }
    if (a._isStopped || n == 0)
        return {};
    if (length <= stopping) {
        a._arrived = true;
        a._arrivedLength = length;
        return {};
    }
    Vector3 toCorner = Flat(a._firstCorner - a._position);
    float distance = toCorner.Magnitude();
    if (distance < 1e-4f)
        return {};
    // Brake so that the speed reaches zero halfway into the stopping distance.
    const float accel = std::max(0.0f, a.Acceleration);
    float speed = std::max(0.0f, a.Speed);
    if (endKnown)
        speed = std::min(speed, std::sqrt(2 * accel * std::max(0.0f, length - stopping * 0.5f)));
    return toCorner * (speed / distance);
}

void NavigationSystem::Avoid(Body& self, const Body& other) {
    if (other.Priority > self.Priority)
        return; // it gives way to us
    const float share = other.Priority < self.Priority ? 1.0f : 0.5f;
    const Vector3 r = Flat(other.Position - self.Position);
    const Vector3 u = Flat(other.Velocity - self.Desired);
    const float uu = u.SqrMagnitude();
    if (uu < 1e-6f)
        return;
    const float t = -Vector3::Dot(r, u) / uu;
    if (t <= 0 || t > TimeHorizon)
        return;
    const Vector3 closest = r + u * t;
    const float distance = closest.Magnitude();
    const float combined = self.Radius + other.Radius + AvoidMargin;
    if (distance >= combined)
        return;
    // Away from where the other will be; exactly head-on, to our own right.
    const Vector3 away =
        distance > 1e-4f ? closest * (-1.0f / distance) : RightOf(u * (-1.0f / std::sqrt(uu)));
    const float strength = (1 - distance / combined) * (1 - t / TimeHorizon);
    self.Avoid += away * (strength * share);
}

void NavigationSystem::Substep(float h) {
    const std::size_t n = _agents.size();
    _bodies.resize(n);
    _maxRadius = 0;
    for (std::size_t i = 0; i < n; ++i) {
        NavMeshAgent& a = *_agents[i];
        Body& b = _bodies[i];
        b.Desired = FollowPath(a);
        b.Position = a._position;
        b.Velocity = a._velocity;
        b.Avoid = {};
        b.Radius = std::max(0.0f, a.Radius);
        b.Priority = a._priority;
        b.Placed = a._placed;
        _maxRadius = std::max(_maxRadius, b.Radius);
    }

    // Predicted meetings. Two agents at rest never meet; a moving one looks at the nearest few of the others:
    // moving ones as far as both could close in, resting ones as far as it goes itself. It avoids each of
    // them; a resting one, and a moving one too short-sighted to see it, avoids it back.
    for (Body& b : _bodies) {
        const float speed = std::max(b.Velocity.Magnitude(), b.Desired.Magnitude());
        b.Moving = b.Placed && speed > 0;
        b.Range = std::min(MaxAvoidRange, b.Radius + _maxRadius + AvoidMargin + 2 * speed * TimeHorizon);
        b.Reach = std::min(MaxAvoidRange, b.Radius + _maxRadius + AvoidMargin + speed * TimeHorizon);
    }
    _grids->Near.Build(
        _bodies, NearCell, [](const Body& b) { return b.Position; }, [](const Body& b) { return b.Placed; });
    for (std::size_t i = 0; i < n; ++i) {
        Body& a = _bodies[i];
        if (!a.Moving)
            continue;
        // The nearest few, sorted by distance: moving ones within its range, resting ones within its reach.
        std::uint32_t nearest[AvoidNeighbours];
        float nearestD2[AvoidNeighbours];
        const float reach2 = a.Reach * a.Reach;
        const int count = _grids->Near.Nearest<AvoidNeighbours>(
            a.Position, a.Range,
            [&](std::uint32_t j, float d2) { return j != i && (_bodies[j].Moving || d2 <= reach2); }, nearest,
            nearestD2);
        for (int k = 0; k < count; ++k) {
            Body& b = _bodies[nearest[k]];
            Avoid(a, b);
            if (!b.Moving || nearestD2[k] > b.Range * b.Range)
                Avoid(b, a);
        }
    }

    // Velocities and tentative positions.
    for (std::size_t i = 0; i < n; ++i) {
        NavMeshAgent& a = *_agents[i];
        Body& b = _bodies[i];
        if (!b.Placed) {
            b.Next = b.Position;
            continue;
        }
        const float speed = std::max(0.0f, a.Speed);
        Vector3 want = ClampLength(b.Desired + b.Avoid * speed, speed);
        Vector3 change = ClampLength(want - b.Velocity, std::max(0.0f, a.Acceleration) * h);
        b.Velocity = Flat(b.Velocity + change);
        if (b.Velocity.SqrMagnitude() < 1e-8f)
            b.Velocity = {};
        Vector3 step = b.Velocity * h;
        // Never past the end of the path.
        if (a._hasPath && !a._arrived && b.Avoid.SqrMagnitude() == 0) {
            float stepLength = step.Magnitude();
            if (stepLength > a._remaining && stepLength > 0)
                step = step * (a._remaining / stepLength);
        }
        b.Next = b.Position + step;
        a._velocity = b.Velocity;
    }

    ResolveOverlaps();
    ArriveInGroups();

    // Onto the mesh.
    for (std::size_t i = 0; i < n; ++i) {
        const Body& b = _bodies[i];
        if (!b.Placed || Flat(b.Next - b.Position).SqrMagnitude() < 1e-10f)
            continue;
        NavMeshAgent& a = *_agents[i];
        a._corridor->MovePosition(b.Next, *_mesh);
        a._position = a._corridor->Position();
        a._cornersValid = false;
    }
}

void NavigationSystem::ResolveOverlaps() {
    const std::size_t n = _bodies.size();
    _grids->Overlap.Build(
        _bodies, std::max(0.5f, 2 * _maxRadius), [](const Body& b) { return b.Next; },
        [](const Body& b) { return b.Placed; });
    _neighbours.resize(n * MaxNeighbours);
    _neighbourCount.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const Body& a = _bodies[i];
        if (!a.Placed)
            continue;
        float nearest[MaxNeighbours];
        _neighbourCount[i] = static_cast<std::uint8_t>(_grids->Overlap.Nearest<MaxNeighbours>(
            a.Next, a.Radius + _maxRadius,
            [&](std::uint32_t j, float d2) {
                const Body& b = _bodies[j];
                const float limit = a.Radius + b.Radius;
                return j != i && b.Priority <= a.Priority && d2 < limit * limit;
            },
            &_neighbours[i * MaxNeighbours], nearest));
    }
    for (int iteration = 0; iteration < ResolveIterations; ++iteration) {
        for (std::size_t i = 0; i < n; ++i) {
            Body& a = _bodies[i];
            a.Push = {};
            const std::uint8_t count = _neighbourCount[i];
            if (count == 0)
                continue;
            Vector3 push{};
            for (int k = 0; k < count; ++k) {
                const std::uint32_t j = _neighbours[i * MaxNeighbours + static_cast<std::size_t>(k)];
                const Body& b = _bodies[j];
                Vector3 diff = Flat(a.Next - b.Next);
                const float limit = a.Radius + b.Radius;
                float distance = diff.Magnitude();
                if (distance >= limit)
                    continue;
                if (distance < 1e-4f) {
                    // Exactly on top of each other: a fixed direction per pair, opposite for the two.
                    const float angle = 2.3999632f * static_cast<float>(std::min<std::size_t>(i, j) * 31 +
                                                                        std::max<std::size_t>(i, j));
                    diff = Vector3{std::cos(angle), 0, std::sin(angle)} * (i < j ? 1.0f : -1.0f);
                    distance = 0;
                } else {
                    diff = diff / distance;
                }
                const float share = b.Priority < a.Priority ? 1.0f : 0.5f;
                push += diff * ((limit + Separation - distance) * share * ResolveFactor);
            }
            a.Push = push / static_cast<float>(count);
        }
        for (Body& b : _bodies)
            b.Next += b.Push;
    }
}

void NavigationSystem::ArriveInGroups() {
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        NavMeshAgent& a = *_agents[i];
        if (a._arrived || !a._hasPath || a._isStopped || !a._cornersValid || a._remaining > GroupReach)
            continue;
        const std::uint8_t count = _neighbourCount[i];
        for (int k = 0; k < count; ++k) {
            const NavMeshAgent& b = *_agents[_neighbours[i * MaxNeighbours + static_cast<std::size_t>(k)]];
            if (b._arrived && b._hasPath &&
                Flat(b._target.Position - a._target.Position).SqrMagnitude() <= GroupTarget * GroupTarget) {
                a._arrived = true;
                a._arrivedLength = a._remaining;
                break;
            }
        }
    }
}

void NavigationSystem::WriteTransform(NavMeshAgent& a, float dt) {
    Transform& t = a.GetTransform();
    if (a._position != a._lastWritten) {
        t.SetPosition(a._position);
        a._lastWritten = t.Position();
    }
    const Vector3 v = a._velocity;
    if (v.SqrMagnitude() < 0.01f || !(a.AngularSpeed > 0))
        return;
    constexpr float ToDegrees = 180.0f / std::numbers::pi_v<float>;
    const Vector3 forward = t.Forward();
    const float current = std::atan2(forward.x, forward.z) * ToDegrees;
    const float wanted = std::atan2(v.x, v.z) * ToDegrees;
    float delta = std::remainder(wanted - current, 360.0f);
    const float limit = a.AngularSpeed * dt;
    delta = std::clamp(delta, -limit, limit);
    if (delta != 0)
        t.SetRotation(Quaternion::Euler(0, current + delta, 0));
}

// ---- building ----

void NavigationSystem::OnSceneLoaded(Scene& scene) {
    Build(scene);
}

void NavigationSystem::Build(Scene& scene) {
    NavMeshSource source;
    for (const auto& root : scene.Roots()) {
        for (NavMeshSurface* s : root->GetComponentsInChildren<NavMeshSurface>())
            if (s->IsActiveAndEnabled())
                source.AddSolidBox(BoxCorners(s->GetTransform(), s->Center, s->Size));
        for (NavMeshObstacle* o : root->GetComponentsInChildren<NavMeshObstacle>())
            if (o->IsActiveAndEnabled())
                source.Obstacles.push_back(BoxCorners(o->GetTransform(), o->Center, o->Size));
    }
    _mesh.reset();
    try {
        _mesh = NavMesh::Build(source, BuildSettings);
    } catch (const std::exception& e) {
        Log::Error("Scene '" + scene.Name() + "': " + e.what());
    }
    _meshScene = &scene;
    Compact();
    for (NavMeshAgent* a : _agents) {
        a->_warned = false;
        a->_targetValid = false;
        Place(*a, a->GetTransform().Position());
    }
}

} // namespace engine
