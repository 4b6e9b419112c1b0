// The navigation: builds a scene's navigation mesh when it loads and moves the agents after each frame's
// Update callbacks.
//
// Motion and avoidance are our own, on a spatial hash grid; Detour gives the paths (findPath), keeps each
// agent's corridor and its position on the mesh (dtPathCorridor) and the corners to steer to. DetourCrowd's
// crowd is not used: its avoidance treats every neighbour alike and it has no stopping distance.
//
// Each step, per agent in the order the agents joined: a pending path is computed; the agent steers to its
// next corner at its speed, braking at its acceleration so that it stops inside its stopping distance;
// predicted meetings with agents it gives way to (priority number lower or equal) within a second turn it
// aside (equal numbers share the turn, each passing on its own right when exactly head-on; of two equals
// held back by each other for a second, the one that joined first keeps its way); overlaps with
// such agents are pushed apart the same way; an agent near its end that touches one which has arrived at
// nearly the same end arrives too, so a group heading for one point settles around it instead of pushing
// for ever; the position is then kept on the mesh. A step of 0 s moves
// nothing; steps longer than 0.1 s are split into equal parts of at most 0.1 s (a step counts 60 s at most).
#pragma once

#include "engine/core/Engine.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/PathCorridor.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class NavMeshAgent;

class NavigationSystem final : public EngineSystem {
public:
    static constexpr float MaxStep = 0.1f;
    /// A longer step is cut to this.
    static constexpr float MaxFrame = 60.0f;

    /// Settings the next build uses.
    NavMeshBuildSettings BuildSettings;

    NavigationSystem();
    ~NavigationSystem() override;

    void OnLateUpdate(float deltaTime) override;
    void OnSceneLoaded(Scene& scene) override;

    /// Builds the mesh from the scene's active NavMeshSurface boxes minus its NavMeshObstacle boxes and
    /// puts every agent on it where it stands. A failed build is logged and leaves no mesh.
    void Build(Scene& scene);
    /// Moves the agents by `deltaTime` seconds.
    void Step(float deltaTime);

    /// The current mesh, or nullptr when the scene has none.
    const NavMesh* Mesh() const { return _mesh.get(); }
    int AgentCount() const { return _liveCount; }

private:
    friend class NavMeshAgent;
    struct Grids;
    struct Slot;
    /// One agent's motion during a substep, kept small and together so neighbour searches stay in cache.
    struct Body {
        Vector3 Position, Velocity, Desired, Avoid, Next, Push;
        float Range = 0, Reach = 0, Radius = 0;
        int Priority = 50;
        bool Placed = false;
        bool Moving = false;
        bool Held = false;
    };

    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, Vector3 target);
    Vector3 MotionOf(const NavMeshAgent& agent) const;
    void SetVelocity(NavMeshAgent& agent, Vector3 velocity);
    float RemainingOf(const NavMeshAgent& agent) const;
    bool MeshIsCurrent() const;
    void Compact();
    bool Place(std::size_t slot, Vector3 position);
    void ComputePath(std::size_t slot);
    void Substep(float dt);
    Vector3 FollowPath(std::size_t slot);
    void MeasurePath(std::size_t slot);
    void UpdateRemaining(std::size_t slot, float h);
    static float Share(const Body& self, std::size_t i, const Body& other, std::size_t j);
    static void Avoid(Body& self, std::size_t i, const Body& other, std::size_t j);
    void ResolveOverlaps();
    void ArriveInGroups();
    void WriteTransform(Slot& a, float dt);

    std::unique_ptr<NavMesh> _mesh;
    const Scene* _meshScene = nullptr;
    // Per agent, in joining order (compacted at the start of a step): its state, its corridor, its body.
    std::vector<Slot> _slots; // Agent null where one left
    std::vector<PathCorridor> _corridors;
    std::vector<Body> _bodies;
    int _liveCount = 0;
    std::unique_ptr<Grids> _grids;
    std::vector<std::uint32_t> _neighbours; // per agent: up to MaxNeighbours indices
    std::vector<std::uint8_t> _neighbourCount;
    std::vector<std::uint32_t> _pushed; // agents with overlaps to push apart
    std::vector<std::uint32_t> _kept; // per agent: up to AvoidNeighbours met in its last search
    std::vector<std::uint8_t> _keptCount;
    std::vector<std::uint32_t> _path;
    float _maxRadius = 0;
    long long _substeps = 0;
    // The turn limit of the last step, in degrees, and its cosine and sine.
    float _turnLimit = -1, _turnCos = 1, _turnSin = 0;
};

} // namespace engine
