#include "engine/navigation/NavigationSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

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
constexpr float MovingCell = 4.0f;
constexpr float RestingCell = 2.0f;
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

// Agents bucketed by cell of a uniform x-z grid, through a hash table sized to the agent count. Each entry
// keeps its cell and position, so a query reads one array in order.
struct Grid {
    struct Item {
        std::uint32_t Index;
        std::int32_t X, Z; // cell
        float PX, PZ;      // position
    };
    float Size = 1;
    std::vector<std::uint32_t> Start;
    std::vector<Item> Items;
    std::vector<Item> Sorting;
    std::uint32_t Mask = 0;
    std::vector<std::uint32_t> Fill;

    std::int32_t Cell(float v) const {
        float c = std::floor(v / Size);
        return static_cast<std::int32_t>(std::clamp(c, -1.0e8f, 1.0e8f));
    }
    std::uint32_t Hash(std::int32_t x, std::int32_t z) const {
        return (static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u) & Mask;
    }
    /// Puts in the agents that `keep` accepts, at the point `where` gives.
    template <class Bodies, class Where, class Keep>
    void Build(const Bodies& bodies, float cellSize, Where where, Keep keep) {
        Size = cellSize;
        const std::size_t n = bodies.size();
        Sorting.clear();
        for (std::size_t i = 0; i < n; ++i) {
            if (!keep(bodies[i]))
                continue;
            const Vector3 p = where(bodies[i]);
            Sorting.push_back({static_cast<std::uint32_t>(i), Cell(p.x), Cell(p.z), p.x, p.z});
        }
        const std::size_t kept = Sorting.size();
        std::uint32_t size = 16;
        while (size < 2 * kept)
            size *= 2;
        Mask = size - 1;
        Start.assign(size + 1, 0);
        Items.resize(kept);
        for (const Item& item : Sorting)
            ++Start[Hash(item.X, item.Z) + 1];
        for (std::uint32_t b = 0; b < size; ++b)
            Start[b + 1] += Start[b];
        Fill.assign(Start.begin(), Start.end() - 1);
        for (const Item& item : Sorting)
            Items[Fill[Hash(item.X, item.Z)]++] = item;
    }
    /// Calls `visit(index, squared flat distance)` for every agent within `range` of `p`.
    template <class F>
    void Query(Vector3 p, float range, F&& visit) const {
        const std::int32_t x0 = Cell(p.x - range), x1 = Cell(p.x + range);
        const std::int32_t z0 = Cell(p.z - range), z1 = Cell(p.z + range);
        const float r2 = range * range;
        for (std::int32_t x = x0; x <= x1; ++x)
            for (std::int32_t z = z0; z <= z1; ++z) {
                const std::uint32_t h = Hash(x, z);
                for (std::uint32_t k = Start[h]; k < Start[h + 1]; ++k) {
                    const Item& item = Items[k];
                    if (item.X != x || item.Z != z)
                        continue;
                    const float dx = item.PX - p.x, dz = item.PZ - p.z;
                    const float d2 = dx * dx + dz * dz;
                    if (d2 <= r2)
                        visit(item.Index, d2);
                }
            }
    }
};

} // namespace

struct NavigationSystem::Grids {
    Grid Moving;  // agents in motion, for meetings between two of them
    Grid Resting; // agents at rest, for a moving one walking up to them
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
    if (!agent._corridor) {
        agent._corridor = std::make_unique<dtPathCorridor>();
        if (!agent._corridor->init(MaxPath))
            throw InvalidOperationException("Navigation agent: out of memory");
    }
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
    float p[3];
    ToArray(found->Position, p);
    agent._corridor->reset(found->Polygon, p);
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
    query.findPath(agent._corridor->getFirstPoly(), agent._target.Polygon, start, end, &_mesh->Filter(),
                   _path.data(), &count, MaxPath);
    if (count == 0) {
        _path[0] = agent._corridor->getFirstPoly();
        count = 1;
    }
    if (_path[static_cast<std::size_t>(count - 1)] != agent._target.Polygon) {
        // Partial path: go as near as it gets.
        float closest[3];
        if (dtStatusSucceed(
                query.closestPointOnPoly(_path[static_cast<std::size_t>(count - 1)], end, closest, nullptr)))
            dtVcopy(end, closest);
    }
    agent._corridor->setCorridor(end, _path.data(), count);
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
    const int n =
        agent._corridor->findCorners(verts, flags, polys, LengthCorners, &_mesh->Query(), &_mesh->Filter());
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
        length += Vector3::Distance(previous, FromArray(agent._corridor->getTarget()));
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
    auto at = [](const Body& b) { return b.Position; };
    _grids->Moving.Build(_bodies, MovingCell, at, [](const Body& b) { return b.Moving; });
    _grids->Resting.Build(_bodies, RestingCell, at, [](const Body& b) { return b.Placed && !b.Moving; });
    for (std::size_t i = 0; i < n; ++i) {
        Body& a = _bodies[i];
        if (!a.Moving)
            continue;
        // The nearest few, sorted by distance.
        std::uint32_t nearest[AvoidNeighbours];
        float nearestD2[AvoidNeighbours];
        int count = 0;
        auto keep = [&](std::uint32_t j, float d2) {
            int k = count;
            if (k == AvoidNeighbours) {
                if (d2 >= nearestD2[k - 1])
                    return;
                --k;
            } else {
                ++count;
            }
            while (k > 0 && nearestD2[k - 1] > d2) {
                nearestD2[k] = nearestD2[k - 1];
                nearest[k] = nearest[k - 1];
                --k;
            }
            nearestD2[k] = d2;
            nearest[k] = j;
        };
        _grids->Moving.Query(a.Position, a.Range, [&](std::uint32_t j, float d2) {
            if (j != i)
                keep(j, d2);
        });
        _grids->Resting.Query(a.Position, a.Reach, keep);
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
        float target[3];
        ToArray(b.Next, target);
        a._corridor->movePosition(target, &_mesh->Query(), &_mesh->Filter());
        a._position = FromArray(a._corridor->getPos());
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
        const float reach = a.Radius + _maxRadius;
        float nearest[MaxNeighbours];
        std::uint8_t& count = _neighbourCount[i];
        std::uint32_t* list = &_neighbours[i * MaxNeighbours];
        _grids->Overlap.Query(a.Next, reach, [&](std::uint32_t j, float d2) {
            const Body& b = _bodies[j];
            if (j == i || b.Priority > a.Priority)
                return;
            const float limit = a.Radius + b.Radius;
            if (d2 >= limit * limit)
                return;
            // Keep the nearest few, sorted.
            int k = count;
            if (k == MaxNeighbours) {
                if (d2 >= nearest[k - 1])
                    return;
                --k;
            } else {
                ++count;
            }
            while (k > 0 && nearest[k - 1] > d2) {
                nearest[k] = nearest[k - 1];
                list[k] = list[k - 1];
                --k;
            }
            nearest[k] = d2;
            list[k] = j;
        });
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
