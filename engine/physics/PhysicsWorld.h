// The physics world: the enabled colliders, the trigger contacts between them and the queries on them.
//
// Each frame's physics step finds the overlaps in which at least one collider is a trigger (colliders of
// the same object never pair), using a uniform grid over x and z so the cost grows with the number of
// colliders, not with its square. An overlap that was not there in the previous step runs the trigger
// callbacks. New contacts are handled in a fixed order: by the trigger's entry into the world, then by the
// other collider's (for two triggers, the earlier one counts as the trigger); a collider's entry is the
// moment it was last enabled. For each contact, every component of the trigger's object gets
// OnTriggerEnter(other) in component order, then every component of the other object gets
// OnTriggerEnter(trigger); components that are disabled are called too (they may enable themselves in
// response). A contact whose collider leaves the world during the callbacks gets no further calls. An
// exception escaping a callback is logged as "<object name>: <message>" and ends that call only.
#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Physics.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Collider;

class PhysicsWorld final : public EngineSystem {
public:
    /// Side of the grid cells that pair colliders with triggers, in world units.
    static constexpr float CellSize = 4.0f;

    int Order() const override { return -100; }
    void OnPhysics(float deltaTime) override;

    /// Runs one contact step: finds the overlaps that began and runs their callbacks.
    void StepContacts();

    /// See Physics::SphereCastAll.
    std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                          LayerMask layerMask, QueryTriggerInteraction triggers) const;
    /// See Physics::SphereCastNonAlloc.
    void SphereCastAll(const Ray& ray, float radius, float maxDistance, LayerMask layerMask,
                       QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits) const;

    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    /// Colliders in the world now.
    int ColliderCount() const { return _liveCount; }
    /// Trigger overlaps known from the last step and still in the world.
    int ContactCount() const { return static_cast<int>(_contacts.size()); }

private:
    friend class Collider;
    using ContactKey = std::pair<std::uint64_t, std::uint64_t>; // trigger id, other id

    struct CastHit {
        float Distance;
        std::uint64_t Id;
        Collider* Hit;
        Vector3 Point;
    };
    struct Candidate {
        ContactKey Key;
        Collider* First;
        Collider* Second;
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Compact();
    void FindOverlaps();
    void Dispatch(const Candidate& contact);

    std::vector<Collider*> _colliders; // in entry order; null where one left
    int _liveCount = 0;
    std::uint64_t _nextId = 1;
    std::vector<ContactKey> _contacts; // sorted
    bool _queriesHitTriggers = true;

    // Scratch of the contact step, kept to avoid allocations.
    std::vector<geometry::Shape> _shapes;
    std::vector<geometry::Aabb> _bounds;
    std::vector<std::uint32_t> _active;
    std::vector<std::uint32_t> _triggers;
    std::vector<std::uint32_t> _wideTriggers;
    std::vector<std::pair<std::int64_t, std::uint32_t>> _cells;
    std::vector<std::uint32_t> _stamps;
    std::vector<Candidate> _found;
    std::vector<Candidate> _started;
    std::vector<Candidate> _dispatching;
    std::vector<std::shared_ptr<Collider>> _keep;
    /// Sorts into _castHits what a sphere cast touches, nearest first (ties by age); the callers copy and
    /// clear it.
    void Cast(const Ray& ray, float radius, float maxDistance, LayerMask layerMask,
              QueryTriggerInteraction triggers) const;

    mutable std::vector<CastHit> _castHits;
};

} // namespace engine
