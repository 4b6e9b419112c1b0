/*
 * Keeps the list of enabled colliders, turns overlaps with triggers into callbacks, and answers
 * sphere casts. Each physics step goes from StepContacts to Compact, then FindOverlaps, then
 * Dispatch for the pairs missing from the previous step's sorted contact list. Ids handed out by
 * Add tie it together: they order contacts, break ties between hits and show whether a collider
 * has left since a pair was found. Queries go from the Physics facade through a SphereCastAll
 * overload to Cast, which leaves its result in a scratch list shared by both overloads, so casts
 * on one world must not overlap.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

// Grid cells a box covers on x and z, clamped so that far-off or huge bounds stay in range.
struct CellRange {
    std::int64_t X0, Z0, X1, Z1;
    // Both ends are inclusive. With indices clamped to 1e9 either way, the largest product is
    // about 4e18, which still fits in 64 bits.
    std::int64_t Count() const { return (X1 - X0 + 1) * (Z1 - Z0 + 1); }
};

// Rounds down rather than toward zero, so -0.5 lands in cell -1 and 0.5 in cell 0. The argument
// must not be NaN, which would survive the clamp and make the integer cast undefined; FindOverlaps
// drops such bounds first.
std::int64_t CellIndex(float v) {
    double c = std::floor(static_cast<double>(v) / PhysicsWorld::CellSize);
    return static_cast<std::int64_t>(std::clamp(c, -1.0e9, 1.0e9));
}

CellRange Cells(const geometry::Aabb& b) {
    return {CellIndex(b.Min.x), CellIndex(b.Min.z), CellIndex(b.Max.x), CellIndex(b.Max.z)};
}

// Packs x into the high 32 bits and z into the low 32; the mask stops a negative z from spilling
// its sign into x. Clamped indices fit in 32 bits, so two cells never share a key: (1, -1) gives
// 0x1ffffffff.
std::int64_t CellKey(std::int64_t x, std::int64_t z) {
    return (x << 32) ^ (z & 0xffffffff);
}

bool Finite(const geometry::Aabb& b) {
    return std::isfinite(b.Min.x) && std::isfinite(b.Min.y) && std::isfinite(b.Min.z) &&
           std::isfinite(b.Max.x) && std::isfinite(b.Max.y) && std::isfinite(b.Max.z);
}

// Ranges larger than this are handled by testing against every trigger instead.
constexpr std::int64_t MaxCellsPerShape = 256;

// Takes shared ownership through the Object base, so the object must already be owned by a
// shared_ptr.
template <class T>
std::shared_ptr<T> Keep(T* object) {
    return std::static_pointer_cast<T>(std::const_pointer_cast<Object>(object->shared_from_this()));
}

} // namespace

RaycastHit::RaycastHit(Collider& collider, Vector3 point, float distance)
    : _collider(collider), _point(point), _distance(distance) {}

Collider& RaycastHit::GetCollider() const {
    return *_collider;
}

Transform& RaycastHit::GetTransform() const {
    return _collider->GetTransform();
}

// ---- membership ----

void PhysicsWorld::Add(Collider& collider) {
    // Id 0 marks a collider that is not in the world, which makes a second Add or Remove harmless.
    if (collider._physicsId != 0)
        return;
    // Ids only grow and are not reused. A collider that leaves and returns gets a new one, so it
    // sorts last and its old contacts count as new again.
    collider._physicsId = _nextId++;
    collider._physicsSlot = _colliders.size();
    _colliders.push_back(&collider);
    ++_liveCount;
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider._physicsId == 0)
        return;
    const std::uint64_t id = collider._physicsId;
    // The slot is emptied, not erased: erasing would shift later colliders and make their stored
    // slots wrong. Compact closes the gap at the next step.
    _colliders[collider._physicsSlot] = nullptr;
    collider._physicsId = 0;
    --_liveCount;
    // Erasing keeps the remaining keys in order, which the merge in StepContacts relies on.
    std::erase_if(_contacts, [id](const ContactKey& k) { return k.first == id || k.second == id; });
}

void PhysicsWorld::Compact() {
    if (_liveCount == static_cast<int>(_colliders.size()))
        return;
    // Closes gaps in place and keeps entry order; the write position never passes the read
    // position. From [A, null, C], C moves to slot 1 and its stored slot is updated with it.
    std::size_t out = 0;
    for (Collider* c : _colliders) {
        if (c == nullptr)
            continue;
        c->_physicsSlot = out;
        _colliders[out++] = c;
    }
    _colliders.resize(out);
}

// ---- contacts ----

void PhysicsWorld::OnPhysics(float /*deltaTime*/) {
    StepContacts();
}

void PhysicsWorld::StepContacts() {
    // Must come first, because FindOverlaps dereferences the entries without a null check.
    Compact();
    FindOverlaps();

    // The overlaps that began since the last step; the set itself becomes this step's.
    _started.clear();
    // Both lists are sorted by key, so one forward pass finds the new pairs. With known (1,2),
    // (3,4) and found (1,2), (2,5), only (2,5) has started.
    std::size_t known = 0;
    for (const Candidate& c : _found) {
        while (known < _contacts.size() && _contacts[known] < c.Key)
            ++known;
        if (known == _contacts.size() || _contacts[known] != c.Key)
            _started.push_back(c);
    }
    // Replaced before any callback runs, so that a Remove during a callback prunes the new set.
    _contacts.clear();
    for (const Candidate& c : _found)
        _contacts.push_back(c.Key);

    if (_started.empty())
        return;
    // Callbacks may move, disable or destroy anything (even load a scene): keep what is called alive. The
    // lists are the world's own, so that a step allocates nothing once they have grown.
    _dispatching.clear();
    _keep.clear();
    _dispatching.swap(_started);
    // Every collider is retained before the first callback, since an early contact may destroy one
    // that a later contact still points to.
    for (const Candidate& c : _dispatching) {
        _keep.push_back(Keep(c.First));
        _keep.push_back(Keep(c.Second));
    }
    for (const Candidate& c : _dispatching)
        Dispatch(c);
    _dispatching.clear();
    _keep.clear();
}

void PhysicsWorld::FindOverlaps() {
    const std::size_t n = _colliders.size();
    // Shapes and bounds are indexed like _colliders. Skipped entries may hold stale values, but
    // they are not put in _active or _triggers and so are not read.
    _shapes.resize(n);
    _bounds.resize(n);
    _active.clear();
    _triggers.clear();
    // Cleared ahead of the early returns, so a world without triggers also ends up with no known
    // contacts.
    _found.clear();
    // Without a trigger in the world nothing can begin to touch one.
    if (std::none_of(_colliders.begin(), _colliders.end(),
                     [](const Collider* c) { return c->IsTrigger && !c->IsDestroyed(); }))
        return;
    for (std::uint32_t i = 0; i < n; ++i) {
        Collider* c = _colliders[i];
        if (c->IsDestroyed())
            continue;
        _shapes[i] = c->CurrentShape();
        _bounds[i] = _shapes[i].Bounds();
        // A NaN or infinite bound has no meaningful cell, so the collider takes no part in this
        // step.
        if (!Finite(_bounds[i]))
            continue;
        _active.push_back(i);
        if (c->IsTrigger)
            _triggers.push_back(i);
    }

    if (_triggers.empty())
        return;

    // Triggers by grid cell; very large ones are tested against everything.
    _cells.clear();
    _wideTriggers.clear();
    for (std::uint32_t t : _triggers) {
        CellRange r = Cells(_bounds[t]);
        // A range of 16 by 16 cells is exactly 256 and still goes into the grid; 17 by 16 makes
        // 272 and goes to the wide list.
        if (r.Count() > MaxCellsPerShape) {
            _wideTriggers.push_back(t);
            continue;
        }
        for (std::int64_t x = r.X0; x <= r.X1; ++x)
            for (std::int64_t z = r.Z0; z <= r.Z1; ++z)
                _cells.emplace_back(CellKey(x, z), t);
    }
    // Sorting puts the entries of a cell next to each other for the binary search below.
    std::sort(_cells.begin(), _cells.end());
    _stamps.assign(n, 0);

    for (std::uint32_t i : _active) {
        Collider* a = _colliders[i];
        const bool aTrigger = a->IsTrigger;
        // Tests active collider i against trigger t. The stamp i + 1 records that this pair was
        // tried, so sharing several cells does not report it twice; 0 is left to mean untried. Two
        // triggers meet from both sides, and only the side with the lower id records the pair: 3
        // and 7 give (3,7).
        auto test = [&](std::uint32_t t) {
            if (t == i || _stamps[t] == i + 1)
                return;
            _stamps[t] = i + 1;
            Collider* b = _colliders[t];
            // Two triggers pair once, from the earlier one.
            if (aTrigger && a->_physicsId > b->_physicsId)
                return;
            if (&a->GetGameObject() == &b->GetGameObject())
                return;
            // The grid ignores y, so the bounds check also rejects pairs far apart in height
            // before the exact shape test.
            if (!_bounds[i].Overlaps(_bounds[t]) || !geometry::Overlaps(_shapes[i], _shapes[t]))
                return;
            // The trigger goes first in the key. When a is not a trigger, b must be, since
            // candidates come only from the trigger lists.
            if (aTrigger)
                _found.push_back({{a->_physicsId, b->_physicsId}, a, b});
            else
                _found.push_back({{b->_physicsId, a->_physicsId}, b, a});
        };
        CellRange r = Cells(_bounds[i]);
        if (r.Count() > MaxCellsPerShape) {
            // This covers the wide triggers too, hence the continue.
            for (std::uint32_t t : _triggers)
                test(t);
            continue;
        }
        // Wide triggers have no grid entries, so the cell lookup below would miss them.
        for (std::uint32_t t : _wideTriggers)
            test(t);
        for (std::int64_t x = r.X0; x <= r.X1; ++x)
            for (std::int64_t z = r.Z0; z <= r.Z1; ++z) {
                const std::int64_t key = CellKey(x, z);
                // Pairs compare by key first, so index 0 finds the first entry of the cell.
                auto it =
                    std::lower_bound(_cells.begin(), _cells.end(), std::make_pair(key, std::uint32_t{0}));
                for (; it != _cells.end() && it->first == key; ++it)
                    test(it->second);
            }
    }
    std::sort(_found.begin(), _found.end(),
              [](const Candidate& x, const Candidate& y) { return x.Key < y.Key; });
}

void PhysicsWorld::Dispatch(const Candidate& contact) {
    Collider& trigger = *contact.First;
    Collider& other = *contact.Second;
    // Comparing ids, not just presence, also ends the contact for a collider that was disabled and
    // enabled again during a callback.
    auto inWorld = [&] {
        return trigger._physicsId == contact.Key.first && other._physicsId == contact.Key.second &&
               !trigger.IsDestroyed() && !other.IsDestroyed();
    };
    auto notify = [&](Collider& self, Collider& with) {
        if (!inWorld())
            return;
        const auto components = self.GetGameObject().Components(); // callbacks may add or remove some
        for (const auto& component : components) {
            // Checked before each component, because the previous callback may have removed either
            // collider.
            if (!inWorld())
                return;
            if (component->IsDestroyed() || !component->_awoken)
                continue;
            CallbackScope scope(component.get());
            try {
                component->OnTriggerEnter(with);
            } catch (const std::exception& e) {
                World::ReportException(component.get(), e);
            }
        }
    };
    notify(trigger, other);
    notify(other, trigger);
}

// ---- queries ----

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                                    LayerMask layerMask,
                                                    QueryTriggerInteraction triggers) const {
    Cast(ray, radius, maxDistance, layerMask, triggers);
    std::vector<RaycastHit> hits;
    hits.reserve(_castHits.size());
    for (const CastHit& f : _castHits)
        hits.emplace_back(*f.Hit, f.Point, f.Distance);
    _castHits.clear();
    return hits;
}

void PhysicsWorld::SphereCastAll(const Ray& ray, float radius, float maxDistance, LayerMask layerMask,
                                 QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits) const {
    // Cast throws on a bad radius before the caller's list is touched, so the old hits then
    // remain.
    Cast(ray, radius, maxDistance, layerMask, triggers);
    hits.clear();
    // A list kept from cast to cast holds at most every collider: room for them all, so that it stops
    // growing once it has room for the colliders there are.
    if (hits.capacity() < _colliders.size())
        hits.reserve(_colliders.capacity());
    for (const CastHit& f : _castHits)
        hits.emplace_back(*f.Hit, f.Point, f.Distance);
    _castHits.clear();
}

void PhysicsWorld::Cast(const Ray& ray, float radius, float maxDistance, LayerMask layerMask,
                        QueryTriggerInteraction triggers) const {
    // Written as a negated comparison so that NaN is rejected as well. Radius 0 is accepted.
    if (!(radius >= 0) || !std::isfinite(radius))
        throw ArgumentException("SphereCastAll: radius must be a finite number not below 0");
    std::vector<CastHit>& found = _castHits;
    found.clear();
    const Vector3 origin = ray.Origin, direction = ray.Direction.Normalized();
    if (direction.SqrMagnitude() == 0 || std::isnan(maxDistance) || maxDistance < 0)
        return;
    const bool withTriggers = triggers == QueryTriggerInteraction::Collide ||
                              (triggers == QueryTriggerInteraction::UseGlobal && _queriesHitTriggers);
    // At most every collider: room for them all, made on the first cast after their list grew.
    if (found.capacity() < _colliders.size())
        found.reserve(_colliders.capacity());
    for (Collider* c : _colliders) {
        // Empty slots occur here because a cast can run between a Remove and the next Compact.
        if (c == nullptr || c->IsDestroyed())
            continue;
        if (c->IsTrigger && !withTriggers)
            continue;
        if (!layerMask.Contains(c->GetGameObject().Layer()) || !c->MayBeTouched(origin, direction, radius))
            continue;
        const geometry::Shape& shape = c->CurrentShape();
        auto t = geometry::SphereCast(shape, origin, direction, radius, maxDistance);
        if (!t)
            continue;
        // The direction has unit length, so t is a distance. For radius 0.5 and a box face 5 units
        // ahead, t is 4.5 and the point lies on the face at 5. A hit at distance 0 reports the
        // cast's origin.
        Vector3 point = *t == 0 ? origin : geometry::ClosestPoint(shape, origin + direction * *t);
        found.push_back({*t, c->_physicsId, c, point});
    }
    // The id settles equal distances because std::sort is not stable; at distance 2, id 4 comes
    // before id 9.
    std::sort(found.begin(), found.end(), [](const CastHit& a, const CastHit& b) {
        return a.Distance != b.Distance ? a.Distance < b.Distance : a.Id < b.Id;
    });
}

// ---- facade ----

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                               LayerMask layerMask, QueryTriggerInteraction triggers) {
    return Engine::Current().GetSystem<PhysicsWorld>().SphereCastAll(ray, radius, maxDistance, layerMask,
                                                                     triggers);
}

// Replaces the contents of results, and allocates only while its capacity is below the number of
// collider slots.
int Physics::SphereCastNonAlloc(const Ray& ray, float radius, std::vector<RaycastHit>& results,
                                float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    Engine::Current().GetSystem<PhysicsWorld>().SphereCastAll(ray, radius, maxDistance, layerMask, triggers,
                                                              results);
    return static_cast<int>(results.size());
}

bool Physics::QueriesHitTriggers() {
    return Engine::Current().GetSystem<PhysicsWorld>().QueriesHitTriggers();
}

// Affects only casts made with UseGlobal.
void Physics::SetQueriesHitTriggers(bool hit) {
    Engine::Current().GetSystem<PhysicsWorld>().SetQueriesHitTriggers(hit);
}

} // namespace engine
