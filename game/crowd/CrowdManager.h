// Stands between the car spawners and the shop. It keeps the waiting list: announced customers join it,
// up to CrowdLimit, and walk to one of four gathering points chosen by the list's length. While the primary
// pointer is held (and not claimed by the UI), idle customers under it are taken off the list, highlighted
// and sent to BuyTarget; 0.1 s after a release the customers still on their way stop where they are.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Gizmos.h"

#include <cstdint>
#include <vector>

class Crowd;

class CrowdManager : public engine::Component, public engine::GizmoDrawer {
public:
    /// The most customers the waiting list takes.
    static inline std::int32_t CrowdLimit = 70;
    /// The waiting list: announced customers, queued and not yet selected, in joining order. A new manager
    /// starts it empty.
    static inline std::vector<engine::Ref<Crowd>> _crowdsSpawned;

    /// Radius of the sphere swept along the pointer's ray.
    float SphereRadius = 0.25f;

    /// The editor fields, in declaration order.
    template <class Visitor>
    void Reflect(Visitor& v) {
        v("BuyTarget", BuyTarget);
        v("CrowdTargets", CrowdTargets);
        v("SphereRadius", SphereRadius);
    }

    /// A solid sphere of radius 0.5 at the buy point, in the scene preview.
    void OnDrawGizmos() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void CrowdSpawned(Crowd& newCrowd);
    void RemoveCrowd(Crowd& toRemove);
    void TryRemove(Crowd& obj);
    void TryDeselect();
    engine::Task DelayedStop();

    /// Where selected customers are sent.
    engine::Vector3 BuyTarget{};
    /// The gathering points; entries 0 to 3 are used.
    std::vector<engine::Ref<engine::Transform>> CrowdTargets;

    /// Selected and not yet stopped, shopping or gone, in selection order.
    std::vector<engine::Ref<Crowd>> _crowdsSelected;
    std::vector<engine::RaycastHit> _hits;
};
