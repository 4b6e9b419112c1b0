// Physics queries: sphere casts that return every hit, with a layer mask and a trigger setting.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Ray.h"
#include "engine/physics/LayerMask.h"

#include <limits>
#include <vector>

namespace engine {

class Collider;
class Transform;

/// Whether a query reports trigger volumes.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// One collider found by a query.
class RaycastHit {
public:
    RaycastHit(Collider& collider, Vector3 point, float distance);

    /// The collider hit; NullReferenceException once it has been destroyed.
    Collider& GetCollider() const;
    /// The transform of the collider's object.
    Transform& GetTransform() const;
    /// The first point of contact on the collider; the cast's origin for a collider overlapping at the start.
    Vector3 Point() const { return _point; }
    /// How far the sphere travelled to the contact; 0 for a collider overlapping at the start.
    float Distance() const { return _distance; }

private:
    Ref<Collider> _collider;
    Vector3 _point;
    float _distance;
};

class Physics {
public:
    /// Every layer but Layers::IgnoreRaycast.
    static constexpr LayerMask DefaultRaycastLayers = ~LayerMask::Of({Layers::IgnoreRaycast});
    static constexpr LayerMask AllLayers = LayerMask::Everything();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// Sweeps a sphere of `radius` along `ray` up to `maxDistance` (no limit by default) and returns every
    /// collider in the world it touches whose object's layer is in `layerMask`, triggers as `triggers` (or
    /// the global setting) says. Hits come nearest first; colliders at the same distance in the order they
    /// entered the world. The direction need not be unit length; a zero one hits nothing. A negative or
    /// non-finite radius raises ArgumentException.
    static std::vector<RaycastHit>
    SphereCastAll(const Ray& ray, float radius, float maxDistance = Infinity,
                  LayerMask layerMask = DefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The same hits, in the same order, into `results` (cleared first); returns their number. A caller that
    /// keeps its list allocates nothing once the list has held as many hits before.
    static int SphereCastNonAlloc(const Ray& ray, float radius, std::vector<RaycastHit>& results,
                                  float maxDistance = Infinity, LayerMask layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Whether queries report trigger volumes when they ask for the global setting (on by default).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

} // namespace engine
