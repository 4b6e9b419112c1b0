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
constexpr std::uint8_t NoList = 0xff; // no neighbours kept
constexpr long long KeepSubsteps = 3; // meetings are searched anew every so many substeps
constexpr float TimeHorizon = 0.5f;   // how far ahead meetings are avoided, seconds
constexpr float MaxAvoidRange = 2.5f; // neighbours further off are not looked at
constexpr float AvoidMargin = 0.05f;
constexpr float ResolveFactor = 0.7f;
constexpr int ResolveIterations = 4;
constexpr float Separation = 2e-3f; // overlaps are pushed this much past touching, so they end
constexpr float DestinationSearch = 1.0e4f;
constexpr float NearCell =
    MaxAvoidRange; // a search fits in one cell: it looks at the block of cells it covers
// An agent this close to its end that touches an agent which has arrived at nearly the same end arrives too.
constexpr float GroupReach = 4.0f;
constexpr float GroupTarget = 1.0f;
// Further out, when it is at most this many touching distances further from the end than the one it touches.
constexpr float GroupStep = 1.5f;
constexpr float Touching = 0.02f; // apart by less than this
constexpr float GroupGap = 0.15f; // nearly touching
// Corners are measured again this close to a corner that is not the end, and every so many substeps for an
// agent that moves less than half the way it steers.
constexpr float CornerReach = 0.25f;
constexpr long long RecheckSteps = 8;
constexpr float PassedCorner = 0.01f;
constexpr float HeldAfter = 1.0f; // seconds held back before a stand-off between equals is broken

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

// What the navigation keeps of one agent between steps; the component's settings are copied in at the
// start of every step.
struct NavigationSystem::Slot {
    // What the agent's component reads between steps (its velocity, its remaining distance), first.
    Vector3 Motion{};    // as moved
    float Remaining = 0; // along the path to its end
    bool PathPending = false;
    bool HasPath = false;
    bool Arrived = false;
    NavMeshAgent* Agent = nullptr;
    Transform* Placement = nullptr; // the agent's transform
    // The component's settings for this step.
    float Speed = 0, Acceleration = 0, AngularSpeed = 0, Stopping = 0, Radius = 0;
    int Priority = 50;
    bool Stopped = false;

    bool Placed = false;
    bool Warned = false;
    bool HasDestination = false;
    bool TargetValid = false;
    bool EndInSight = false;
    bool CornersValid = false;
    bool FacingKnown = false;
    NavMeshPoint Target{};
    float Reached = 0; // the path that was left to the destination when it arrived
    // The way ahead as last measured: its first corner, and its length beyond that corner.
    Vector3 FirstCorner{};
    float Tail = 0;
    std::uint32_t CorridorVersion = 0;
    Vector3 Position{};
    Vector3 Velocity{}; // steering
    Vector3 Start{};    // where the step began
    Vector3 LastWritten{};
    // The facing last written (a turn about y, as its flat forward) and the rotation it gave.
    float FaceX = 0, FaceZ = 1;
    Quaternion Facing{};
    float HeldFor = 0; // seconds held back by others on its way
};

NavigationSystem::NavigationSystem() : _grids(std::make_unique<Grids>()), _path(MaxPath) {}
NavigationSystem::~NavigationSystem() {
    for (Slot& s : _slots)
        if (s.Agent != nullptr)
            s.Agent->_system = nullptr;
}

// ---- agents joining and leaving ----

void NavigationSystem::Add(NavMeshAgent& agent) {
    if (agent._system != nullptr)
        return;
    agent._system = this;
    agent._slot = _slots.size();
    Slot& s = _slots.emplace_back();
    s.Agent = &agent;
    s.Placement = &agent.GetTransform();
    // Corridors of agents that left stay behind the live ones, to be used again.
    if (_corridors.size() < _slots.size())
        _corridors.emplace_back(MaxPath);
    ++_liveCount;
    if (_mesh && MeshIsCurrent())
        Place(agent._slot, agent.GetTransform().Position());
}

void NavigationSystem::Remove(NavMeshAgent& agent) {
    if (agent._system != this)
        return;
    _slots[agent._slot] = Slot{};
    --_liveCount;
    agent._system = nullptr;
}

Vector3 NavigationSystem::MotionOf(const NavMeshAgent& agent) const {
    return _slots[agent._slot].Motion;
}

void NavigationSystem::SetVelocity(NavMeshAgent& agent, Vector3 velocity) {
    Slot& s = _slots[agent._slot];
    s.Velocity = s.Motion = {velocity.x, 0, velocity.z};
}

float NavigationSystem::RemainingOf(const NavMeshAgent& agent) const {
    const Slot& s = _slots[agent._slot];
    if (s.PathPending)
        return Vector3::Distance(agent.GetTransform().Position(), agent._destination);
    if (!s.HasPath)
        return 0.0f;
    // Arrived, in a group short of the end or pushed a little off it: within the stopping distance.
    return s.Arrived ? std::min(s.Remaining, std::max(0.0f, agent.StoppingDistance)) : s.Remaining;
}

void NavigationSystem::Compact() {
    if (_liveCount == static_cast<int>(_slots.size()))
        return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].Agent == nullptr)
            continue;
        if (out != i) {
            _slots[out] = _slots[i];
            std::swap(_corridors[out], _corridors[i]);
        }
        _slots[out].Agent->_slot = out;
        ++out;
    }
    _slots.resize(out);
    _keptCount.assign(out, NoList); // the kept neighbours name slots that moved
}

bool NavigationSystem::MeshIsCurrent() const {
    return _meshScene == &Engine::Current().Scenes().ActiveScene();
}

bool NavigationSystem::Place(std::size_t slot, Vector3 position) {
    Slot& s = _slots[slot];
    NavMeshAgent& agent = *s.Agent;
    s.LastWritten = position;
    s.Placed = false;
    if (!_mesh || !Finite(position))
        return false;
    const float reach = std::max(2.0f, agent.Radius * 4);
    auto found =
        _mesh->FindNearest(position, {reach, std::max(reach, _mesh->Settings().AgentHeight * 2), reach});
    if (!found) {
        if (!s.Warned)
            Log::Warning(agent.Name() + ": the navigation agent is not close enough to the navigation mesh");
        s.Warned = true;
        return false;
    }
    _corridors[slot].Reset(found->Polygon, found->Position);
    s.CornersValid = false;
    s.Position = found->Position;
    s.Placed = true;
    s.Arrived = false;
    s.Velocity = s.Motion = {};
    if (s.HasDestination) {
        s.PathPending = true;
        s.HasPath = false;
    }
    return true;
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, Vector3 target) {
    if (!Finite(target)) {
        Log::Error(agent.Name() + ": SetDestination needs a finite point");
        return false;
    }
    Slot& s = _slots[agent._slot];
    const bool current = MeshIsCurrent();
    if (current && (!_mesh || !s.Placed)) {
        Log::Error(
            agent.Name() +
            ": SetDestination can only be called on an active agent that has been placed on a NavMesh.");
        return false;
    }
    s.TargetValid = false;
    if (current) {
        auto end = _mesh->FindNearestWithin(target, DestinationSearch);
        if (!end)
            return false;
        s.Target = *end;
        s.TargetValid = true;
    }
    // While the scene is still loading, the path is found once its mesh is built.
    agent._destination = target;
    s.HasDestination = true;
    s.PathPending = true;
    s.HasPath = false;
    s.Arrived = false;
    return true;
}

void NavigationSystem::ComputePath(std::size_t slot) {
    Slot& s = _slots[slot];
    if (!s.Placed)
        return;
    if (!s.TargetValid) {
        auto end = _mesh->FindNearestWithin(s.Agent->_destination, DestinationSearch);
        if (!end) {
            s.PathPending = false;
            s.HasDestination = false;
            return;
        }
        s.Target = *end;
        s.TargetValid = true;
    }
    PathCorridor& corridor = _corridors[slot];
    dtNavMeshQuery& query = _mesh->Query();
    float start[3], end[3];
    ToArray(s.Position, start);
    ToArray(s.Target.Position, end);
    int count = 0;
    query.findPath(corridor.FirstPolygon(), s.Target.Polygon, start, end, &_mesh->Filter(), _path.data(),
                   &count, MaxPath);
    if (count == 0) {
        _path[0] = corridor.FirstPolygon();
        count = 1;
    }
    if (_path[static_cast<std::size_t>(count - 1)] != s.Target.Polygon) {
        // Partial path: go as near as it gets.
        float closest[3];
        if (dtStatusSucceed(
                query.closestPointOnPoly(_path[static_cast<std::size_t>(count - 1)], end, closest, nullptr)))
            dtVcopy(end, closest);
    }
    corridor.SetCorridor(FromArray(end), _path.data(), count);
    s.PathPending = false;
    s.HasPath = true;
    s.Arrived = false;
    s.CornersValid = false;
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
    if (_slots.empty() || !_mesh || !MeshIsCurrent())
        return;
    // The components' settings, and their objects where someone else moved them.
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& s = _slots[i];
        const NavMeshAgent& a = *s.Agent;
        s.Speed = std::max(0.0f, a.Speed);
        s.Acceleration = std::max(0.0f, a.Acceleration);
        s.AngularSpeed = a.AngularSpeed;
        s.Stopping = std::max(0.0f, a.StoppingDistance);
        s.Radius = std::max(0.0f, a.Radius);
        s.Priority = a._priority;
        s.Stopped = a._isStopped;
        const Vector3 p = s.Placement->Position();
        if (!s.Placed || (p - s.LastWritten).SqrMagnitude() > 1e-8f)
            Place(i, p); // joined before the mesh existed, or moved by someone else
    }
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].PathPending)
            ComputePath(i);

    for (Slot& s : _slots)
        s.Start = s.Position;
    const int parts = static_cast<int>(std::ceil(dt / MaxStep - 1e-4f));
    const float h = dt / static_cast<float>(std::max(parts, 1));
    for (int i = 0; i < std::max(parts, 1); ++i)
        Substep(h);

    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& s = _slots[i];
        if (!s.Placed)
            continue;
        s.Motion = Flat(s.Position - s.Start) / dt;
        if (s.Motion.SqrMagnitude() < 1e-8f)
            s.Motion = {};
        // Held back: on its way, steering, and getting less than a quarter as far as it steers.
        const float steer = _bodies[i].Desired.SqrMagnitude();
        const bool held = s.HasPath && !s.Arrived && !s.Stopped && steer > 1e-2f &&
                          s.Motion.SqrMagnitude() < 0.0625f * steer;
        s.HeldFor = held ? s.HeldFor + dt : 0.0f;
        WriteTransform(s, dt);
    }
}

void NavigationSystem::MeasurePath(std::size_t slot) {
    Slot& s = _slots[slot];
    const PathCorridor& corridor = _corridors[slot];
    float verts[LengthCorners * 3];
    unsigned char flags[LengthCorners];
    dtPolyRef polys[LengthCorners];
    const int n = corridor.FindCorners(verts, flags, polys, LengthCorners, *_mesh);
    bool end = n == 0;
    float tail = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            tail += Vector3::Distance(FromArray(&verts[(i - 1) * 3]), FromArray(&verts[i * 3]));
        if (flags[i] & DT_STRAIGHTPATH_END)
            end = true;
    }
    // No corner left: the end is where it stands (or, once pushed off, the way back to it).
    s.FirstCorner = n > 0 ? FromArray(verts) : corridor.Target();
    if (!end) // more corners than we measure: the rest as the crow flies
        tail += Vector3::Distance(FromArray(&verts[(n - 1) * 3]), corridor.Target());
    s.Tail = tail;
    s.EndInSight = end;
    s.CorridorVersion = corridor.Version();
    s.CornersValid = true;
    s.Remaining = n == 0 ? 0.0f : Vector3::Distance(s.Position, s.FirstCorner) + tail;
}

// The corners stay as they were measured until the corridor changes; the remaining distance follows the
// position. They are measured again as well near a corner that is not the end (it is passed there), and
// now and then for an agent that does not get where it steers (pushed off its line, or against an edge).
void NavigationSystem::UpdateRemaining(std::size_t slot, float h) {
    Slot& s = _slots[slot];
    if (!s.HasPath)
        return;
    const float toCorner = Vector3::Distance(s.Position, s.FirstCorner);
    const bool cornerIsEnd = s.EndInSight && s.Tail == 0;
    const bool nearCorner = !cornerIsEnd && toCorner < CornerReach;
    bool held = false;
    if ((_substeps + static_cast<long long>(slot)) % RecheckSteps == 0) {
        const float steered = _bodies[slot].Desired.SqrMagnitude() * h * h;
        held = steered > 0 && Flat(s.Position - s.Start).SqrMagnitude() < 0.25f * steered;
    }
    if (!s.CornersValid || s.CorridorVersion != _corridors[slot].Version() || nearCorner || held) {
        MeasurePath(slot);
        return;
    }
    // An end this close is reached, as a corner this close is passed.
    s.Remaining = cornerIsEnd && toCorner <= PassedCorner ? 0.0f : toCorner + s.Tail;
}

Vector3 NavigationSystem::FollowPath(std::size_t slot) {
    Slot& a = _slots[slot];
    if (!a.Placed || !a.HasPath)
        return {};
    if (!a.CornersValid)
        MeasurePath(slot);
    const float length = a.Remaining;
    const float stopping = a.Stopping;
    if (a.Arrived) {
        if (length <= std::max(stopping, a.Reached) + std::max(0.1f, a.Radius))
            return {};
        a.Arrived = false; // pushed off: walk back
    }
    if (a.Stopped)
        return {};
    if (length <= stopping) {
        a.Arrived = true;
        a.Reached = length;
        return {};
    }
    Vector3 toCorner = Flat(a.FirstCorner - a.Position);
    float distance = toCorner.Magnitude();
    if (distance < 1e-4f)
        return {};
    // Brake so that the speed reaches zero halfway into the stopping distance.
    float speed = a.Speed;
    if (a.EndInSight)
        speed = std::min(speed, std::sqrt(2 * a.Acceleration * std::max(0.0f, length - stopping * 0.5f)));
    return toCorner * (speed / distance);
}

// How much of a meeting or an overlap `self` takes on: all of it against a lower number, none against a
// higher one, half between equals; but between two equals that have both been held back for a while (a
// stand-off, in a narrow way), the one that joined first keeps its way and the other gives way.
float NavigationSystem::Share(const Body& self, std::size_t i, const Body& other, std::size_t j) {
    if (other.Priority != self.Priority)
        return other.Priority < self.Priority ? 1.0f : 0.0f;
    if (self.Held && other.Held)
        return i < j ? 0.0f : 1.0f;
    return 0.5f;
}

void NavigationSystem::Avoid(Body& self, std::size_t i, const Body& other, std::size_t j) {
    const float share = Share(self, i, other, j);
    if (share == 0)
        return; // it gives way to us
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
    ++_substeps;
    const std::size_t n = _slots.size();
    _bodies.resize(n);
    _maxRadius = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Slot& a = _slots[i];
        Body& b = _bodies[i];
        b.Desired = FollowPath(i);
        b.Position = a.Position;
        b.Velocity = a.Velocity;
        b.Avoid = {};
        b.Radius = a.Radius;
        b.Priority = a.Priority;
        b.Placed = a.Placed;
        b.Held = a.HeldFor > HeldAfter;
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
    Grid& near = _grids->Near;
    near.Build(
        _bodies, NearCell, [](const Body& b) { return b.Position; }, [](const Body& b) { return b.Placed; });
    // In grid order, so that one search finds the cells and agents of the one before it in cache. The few
    // an agent found are kept for its next step, which looks at them again where they are now (still within
    // its range); it searches anew every third substep, and after agents left.
    _kept.resize(n * AvoidNeighbours);
    _keptCount.resize(n, NoList);
    for (const Grid::Item& item : near.Items) {
        const std::uint32_t i = item.Index;
        Body& a = _bodies[i];
        if (!a.Moving) {
            _keptCount[i] = NoList;
            continue;
        }
        std::uint32_t nearest[AvoidNeighbours];
        float nearestD2[AvoidNeighbours];
        const float reach2 = a.Reach * a.Reach;
        auto accept = [&](std::uint32_t j, float d2) {
            return j != i && (_bodies[j].Moving || d2 <= reach2);
        };
        std::uint32_t* kept = &_kept[i * AvoidNeighbours];
        int count = 0;
        if (_keptCount[i] != NoList && (_substeps + static_cast<long long>(i)) % KeepSubsteps != 0) {
            const float range2 = a.Range * a.Range;
            for (int k = 0; k < _keptCount[i]; ++k) {
                const std::uint32_t j = kept[k];
                const float d2 = Flat(_bodies[j].Position - a.Position).SqrMagnitude();
                if (d2 <= range2 && accept(j, d2)) {
                    nearest[count] = j;
                    nearestD2[count++] = d2;
                }
            }
        } else {
            // The nearest few, sorted by distance: moving ones within its range, resting ones within its
            // reach.
            count = near.Nearest<AvoidNeighbours>(a.Position, a.Range, accept, nearest, nearestD2);
            std::copy(nearest, nearest + count, kept);
            _keptCount[i] = static_cast<std::uint8_t>(count);
        }
        for (int k = 0; k < count; ++k) {
            Body& b = _bodies[nearest[k]];
            Avoid(a, i, b, nearest[k]);
            if (!b.Moving || nearestD2[k] > b.Range * b.Range)
                Avoid(b, nearest[k], a, i);
        }
    }

    // Velocities and tentative positions.
    for (std::size_t i = 0; i < n; ++i) {
        Slot& a = _slots[i];
        Body& b = _bodies[i];
        if (!b.Placed) {
            b.Next = b.Position;
            continue;
        }
        const float speed = a.Speed;
        Vector3 want = ClampLength(b.Desired + b.Avoid * speed, speed);
        Vector3 change = ClampLength(want - b.Velocity, a.Acceleration * h);
        b.Velocity = Flat(b.Velocity + change);
        if (b.Velocity.SqrMagnitude() < 1e-8f)
            b.Velocity = {};
        Vector3 step = b.Velocity * h;
        // Never past the end of the path (nor on from it, once there).
        if (a.HasPath && b.Avoid.SqrMagnitude() == 0) {
            float stepLength = step.Magnitude();
            if (stepLength > a.Remaining && stepLength > 0)
                step = step * (a.Remaining / stepLength);
        }
        b.Next = b.Position + step;
        a.Velocity = b.Velocity;
    }

    ResolveOverlaps();
    ArriveInGroups();

    // Onto the mesh.
    for (std::size_t i = 0; i < n; ++i) {
        const Body& b = _bodies[i];
        Slot& a = _slots[i];
        if (b.Placed && Flat(b.Next - b.Position).SqrMagnitude() >= 1e-10f) {
            PathCorridor& corridor = _corridors[i];
            corridor.MovePosition(b.Next, *_mesh);
            a.Position = corridor.Position();
        }
        UpdateRemaining(i, h);
    }
}

void NavigationSystem::ResolveOverlaps() {
    const std::size_t n = _bodies.size();
    Grid& overlap = _grids->Overlap;
    overlap.Build(
        _bodies, std::max(0.5f, 2 * _maxRadius), [](const Body& b) { return b.Next; },
        [](const Body& b) { return b.Placed; });
    _neighbours.resize(n * MaxNeighbours);
    _neighbourCount.assign(n, 0);
    for (const Grid::Item& item : overlap.Items) {
        const std::uint32_t i = item.Index;
        const Body& a = _bodies[i];
        float nearest[MaxNeighbours];
        _neighbourCount[i] = static_cast<std::uint8_t>(overlap.Nearest<MaxNeighbours>(
            a.Next, a.Radius + _maxRadius,
            [&](std::uint32_t j, float d2) {
                const Body& b = _bodies[j];
                const float limit = a.Radius + b.Radius;
                return j != i && b.Priority <= a.Priority && d2 < limit * limit;
            },
            &_neighbours[i * MaxNeighbours], nearest));
    }
    // Only agents that overlap someone are pushed; once a round pushes no one, the rounds after it would
    // not either.
    _pushed.clear();
    for (std::uint32_t i = 0; i < n; ++i)
        if (_neighbourCount[i] > 0)
            _pushed.push_back(i);
    for (int iteration = 0; iteration < ResolveIterations && !_pushed.empty(); ++iteration) {
        bool pushes = false;
        for (const std::uint32_t i : _pushed) {
            Body& a = _bodies[i];
            const std::uint8_t count = _neighbourCount[i];
            Vector3 push{};
            bool touches = false;
            for (int k = 0; k < count; ++k) {
                const std::uint32_t j = _neighbours[i * MaxNeighbours + static_cast<std::size_t>(k)];
                const Body& b = _bodies[j];
                Vector3 diff = Flat(a.Next - b.Next);
                const float limit = a.Radius + b.Radius;
                float distance = diff.Magnitude();
                if (distance >= limit)
                    continue;
                touches = true;
                if (distance < 1e-4f) {
                    // Exactly on top of each other: a fixed direction per pair, opposite for the two.
                    const float angle = 2.3999632f * static_cast<float>(std::min<std::size_t>(i, j) * 31 +
                                                                        std::max<std::size_t>(i, j));
                    diff = Vector3{std::cos(angle), 0, std::sin(angle)} * (i < j ? 1.0f : -1.0f);
                    distance = 0;
                } else {
                    diff = diff / distance;
                }
                const float share = Share(a, i, b, j);
                push += diff * ((limit + Separation - distance) * share * ResolveFactor);
            }
            a.Push = push / static_cast<float>(count);
            pushes = pushes || touches;
        }
        if (!pushes)
            break;
        for (const std::uint32_t i : _pushed)
            _bodies[i].Next += _bodies[i].Push;
    }
}

// An agent on its way near its end arrives where it stands when it touches (or nearly touches) one bound
// for nearly the same end that has arrived there and is not much nearer the end than itself, or that stands
// on the end (within their two radii of it): a group sent to one point settles around it ring by ring,
// however big it is, and a knot that would push for the one free spot settles too. It reads as arrived
// (within its stopping distance) while it stays there.
void NavigationSystem::ArriveInGroups() {
    const Grid& overlap = _grids->Overlap;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const Slot& a = _slots[i];
        const std::uint8_t count = _neighbourCount[i];
        // Near its end, one at full speed that touches no one gets there by itself.
        const bool hurrying = count == 0 && a.Velocity.SqrMagnitude() > 0.25f * a.Speed * a.Speed;
        if (a.Arrived || !a.HasPath || a.Stopped || !a.Placed || (a.Remaining > GroupReach && count == 0) ||
            hurrying)
            continue;
        auto holds = [&](std::uint32_t j, float d2) {
            const Slot& b = _slots[j];
            const float radii = a.Radius + b.Radius;
            if (j == i || d2 >= (radii + GroupGap) * (radii + GroupGap) || !b.HasPath || b.Stopped ||
                Flat(b.Target.Position - a.Target.Position).SqrMagnitude() > GroupTarget * GroupTarget)
                return false;
            if (b.Arrived)
                return d2 < (radii + Touching) * (radii + Touching) &&
                       a.Remaining <= std::max(GroupReach, b.Reached + GroupStep * radii);
            return a.Remaining <= GroupReach && b.Remaining <= radii;
        };
        bool settles = false;
        if (a.Remaining > GroupReach) {
            // Far from its end: only the agents it overlaps, found by the overlap pass, can settle it.
            const Vector3 p = _bodies[i].Next;
            for (int k = 0; k < count && !settles; ++k) {
                const std::uint32_t j = _neighbours[i * MaxNeighbours + static_cast<std::size_t>(k)];
                settles = holds(j, Flat(_bodies[j].Next - p).SqrMagnitude());
            }
        } else {
            std::uint32_t found[2];
            float foundD2[2];
            settles = overlap.Nearest<2>(_bodies[i].Next, a.Radius + _maxRadius + GroupGap, holds, found,
                                         foundD2) > 0;
        }
        if (settles) {
            Slot& settled = _slots[i];
            settled.Arrived = true;
            settled.Reached = settled.Remaining;
        }
    }
}

void NavigationSystem::WriteTransform(Slot& a, float dt) {
    Transform& t = *a.Placement;
    if (a.Position != a.LastWritten) {
        t.SetPosition(a.Position);
        a.LastWritten = t.Position();
    }
    const Vector3 v = a.Velocity;
    const float vv = v.SqrMagnitude();
    if (vv < 0.01f || !(a.AngularSpeed > 0))
        return;
    // The facing as a flat unit forward, kept from the last turn unless someone else turned the object.
    const Quaternion rotation = t.Rotation();
    if (!a.FacingKnown || !(rotation == a.Facing)) {
        Vector3 f = Flat(rotation * Vector3::Forward());
        const float m = f.Magnitude();
        f = m > 1e-6f ? f / m : Vector3{0, 0, 1};
        a.FaceX = f.x;
        a.FaceZ = f.z;
    }
    // Turn towards the velocity, at most AngularSpeed * dt degrees: the sine and cosine of the turn left
    // come from the two directions, those of the limit once per step.
    const float inv = 1.0f / std::sqrt(vv);
    const float wx = v.x * inv, wz = v.z * inv;
    const float sinDelta = a.FaceZ * wx - a.FaceX * wz;
    const float cosDelta = a.FaceX * wx + a.FaceZ * wz;
    const float limit = a.AngularSpeed * dt;
    if (limit != _turnLimit) {
        _turnLimit = limit;
        const float radians = std::min(limit, 180.0f) * (std::numbers::pi_v<float> / 180.0f);
        _turnCos = std::cos(radians);
        _turnSin = std::sin(radians);
    }
    float fx = wx, fz = wz;
    if (cosDelta < _turnCos) {
        const float turn = sinDelta >= 0 ? _turnSin : -_turnSin;
        fx = a.FaceX * _turnCos + a.FaceZ * turn;
        fz = a.FaceZ * _turnCos - a.FaceX * turn;
        const float m = 1.0f / std::sqrt(fx * fx + fz * fz);
        fx *= m;
        fz *= m;
    }
    if (a.FacingKnown && fx == a.FaceX && fz == a.FaceZ && rotation == a.Facing)
        return; // facing that way already
    a.FaceX = fx;
    a.FaceZ = fz;
    // The turn about y whose forward is (fx, 0, fz), from the half-angle identities.
    const float c = std::sqrt(std::max(0.0f, (1 + fz) * 0.5f));
    const float s = std::copysign(std::sqrt(std::max(0.0f, (1 - fz) * 0.5f)), fx);
    a.Facing = Quaternion(0, s, 0, c);
    a.FacingKnown = true;
    t.SetRotation(a.Facing);
    a.Facing = t.Rotation(); // as stored: under a parent it comes back through the parent's turn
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
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        _slots[i].Warned = false;
        _slots[i].TargetValid = false;
        Place(i, _slots[i].Agent->GetTransform().Position());
    }
}

} // namespace engine
