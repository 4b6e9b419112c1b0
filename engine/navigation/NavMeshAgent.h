// An agent that walks its object over the navigation mesh: it follows a path to its destination, speeds up
// and brakes at its acceleration, turns towards where it goes and keeps clear of other agents.
//
// An agent is in the navigation while it is enabled on an active object; it joins the mesh where its object
// stands (the mesh is built when the scene loads) and leaves it, with its path, when it is disabled or its
// object deactivated. Moving the object's transform directly puts the agent there.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/navigation/NavMesh.h"
#include "engine/serialization/Reflection.h"

#include <cstddef>

namespace engine {

class NavigationSystem;

class NavMeshAgent : public Component {
public:
    /// Top speed while following a path, units per second.
    float Speed = 3.5f;
    /// Speeding up and braking, units per second squared.
    float Acceleration = 8.0f;
    /// Turning towards the direction of motion, degrees per second.
    float AngularSpeed = 120.0f;
    /// The agent stops this close to the end of its path (measured along the path).
    float StoppingDistance = 0.0f;
    /// Used to keep clear of other agents.
    float Radius = 0.5f;

    NavMeshAgent();
    ~NavMeshAgent() override;

    /// Asks for a path to the point of the mesh nearest to `target`; the path exists from the next
    /// navigation step. False, with an error logged, when the agent is not on a navigation mesh (or not
    /// active), and for a non-finite target.
    bool SetDestination(Vector3 target);
    /// The point last given to SetDestination.
    Vector3 Destination() const { return _destination; }

    /// Set: the agent brakes at its acceleration and stays, keeping its path. Cleared: it goes on.
    bool IsStopped() const { return _isStopped; }
    void SetIsStopped(bool stopped) { _isStopped = stopped; }

    /// 0 to 99 (values outside are clamped); default 50. An agent gives way only to agents whose number is
    /// lower than or equal to its own: it walks straight through higher numbers, which step aside.
    int AvoidancePriority() const { return _priority; }

    void Reflect(FieldVisitor& v) {
        v("Speed", Speed);
        v("Acceleration", Acceleration);
        v("AngularSpeed", AngularSpeed);
        v("StoppingDistance", StoppingDistance);
        v("Radius", Radius);
        v("AvoidancePriority", _priority);
    }
    void SetAvoidancePriority(int priority);

    /// The agent's current velocity (horizontal): how far it moved in the last navigation step, per second.
    /// An agent held back by the agents it gives way to moves, and reads, slower than it steers.
    Vector3 Velocity() const;
    /// Replaces the current velocity by the horizontal part of `velocity`; the agent steers on from it at
    /// its acceleration in the next navigation step. Nothing for an agent outside the navigation.
    void SetVelocity(Vector3 velocity);
    /// Distance along the path to its end. Right after SetDestination, until the path exists, the
    /// straight-line distance from the object to the destination; 0 without a destination. Once the agent
    /// has arrived (within its stopping distance, or settled with a group around the same end), at most
    /// its stopping distance for as long as it stays there.
    float RemainingDistance() const;

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class NavigationSystem;

    // The run-time state lives in the navigation system, in the agent's slot while it is registered.
    NavigationSystem* _system = nullptr;
    std::size_t _slot = 0;
    Vector3 _destination{};
    bool _isStopped = false;
    int _priority = 50;
};

} // namespace engine
