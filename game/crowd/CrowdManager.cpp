#include "game/crowd/CrowdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "game/crowd/Crowd.h"
#include "game/crowd/CrowdSpawner.h"
#include "game/crowd/Destroyer.h"
#include "game/crowd/EffectsManager.h"
#include "game/shop/Shop.h"
#include "game/startup/ServiceLocator.h"

#include <algorithm>

namespace {

constexpr std::size_t GatheringPoints = 4;
constexpr float Scatter = 0.25f;
constexpr float StopDelay = 0.1f;
constexpr std::int32_t MostReserved = 1 << 16;

using CrowdList = std::vector<engine::Ref<Crowd>>;

CrowdList::iterator Find(CrowdList& list, const Crowd& crowd) {
    return std::find_if(list.begin(), list.end(),
                        [&](const engine::Ref<Crowd>& r) { return r.Identity() == &crowd; });
}

bool Contains(CrowdList& list, const Crowd& crowd) {
    return Find(list, crowd) != list.end();
}

/// Removes the first entry of `crowd`, if any.
void Remove(CrowdList& list, const Crowd& crowd) {
    if (auto it = Find(list, crowd); it != list.end())
        list.erase(it);
}

/// The gathering point of the n-th waiting customer: 1 to 20, 21 to 30, 31 to 40, then the last.
std::size_t GatheringPointOf(std::size_t n) {
    return n <= 20 ? 0 : n <= 30 ? 1 : n <= 40 ? 2 : 3;
}

} // namespace

void CrowdManager::Awake() {
    _crowdsSpawned = {}; // every level starts with an empty waiting list
    // Room for the limit, and for as many again selected (the waiting ones, the ones dropped beyond the
    // limit or stopped on a release), so that a frame of play allocates nothing.
    const auto limit = static_cast<std::size_t>(std::clamp(CrowdLimit, 0, MostReserved));
    _crowdsSpawned.reserve(limit);
    _crowdsSelected.reserve(2 * limit);
    if (CrowdTargets.size() < GatheringPoints) {
        const engine::Scene* scene = GetGameObject().GetScene();
        engine::Log::Error(Name() + ": the scene '" + (scene != nullptr ? scene->Name() : std::string()) +
                           "' gives the crowd manager " + std::to_string(CrowdTargets.size()) +
                           " gathering points in CrowdTargets; it needs 4");
    }
}

void CrowdManager::OnEnable() {
    CrowdSpawner::OnCrowdSpawned.Subscribe(this, &CrowdManager::CrowdSpawned);
    Shop::OnCrowdShopping.Subscribe(this, &CrowdManager::RemoveCrowd);
    Destroyer::OnCrowdDestroyed.Subscribe(this, &CrowdManager::TryRemove);
}

void CrowdManager::OnDisable() {
    CrowdSpawner::OnCrowdSpawned.Unsubscribe(this, &CrowdManager::CrowdSpawned);
    Shop::OnCrowdShopping.Unsubscribe(this, &CrowdManager::RemoveCrowd);
    Destroyer::OnCrowdDestroyed.Unsubscribe(this, &CrowdManager::TryRemove);
}

void CrowdManager::CrowdSpawned(Crowd& newCrowd) {
    if (_crowdsSpawned.size() >= static_cast<std::size_t>(std::max(CrowdLimit, 0)))
        return; // left where it was dropped, in no list, still selectable
    _crowdsSpawned.emplace_back(newCrowd);
    const float ox = engine::Random::Range(-Scatter, Scatter);
    const float oz = engine::Random::Range(-Scatter, Scatter);
    const std::size_t point = GatheringPointOf(_crowdsSpawned.size());
    if (point >= CrowdTargets.size())
        throw engine::IndexOutOfRangeException();
    newCrowd.MoveTo(CrowdTargets[point]->Position() + engine::Vector3{ox, 0, oz});
}

void CrowdManager::RemoveCrowd(Crowd& toRemove) {
    Remove(_crowdsSelected, toRemove);
}

void CrowdManager::TryRemove(Crowd& obj) {
    Remove(_crowdsSelected, obj);
    Remove(_crowdsSpawned, obj);
}

void CrowdManager::Update() {
    // The pointer as the world sees it: a press the UI claimed (over a button) selects no one.
    if (engine::Input::GetMouseButton(0)) {
        const engine::Camera& camera = engine::Deref(engine::Camera::Main());
        const engine::Ray ray = camera.ScreenPointToRay(engine::Input::MousePosition());
        engine::Physics::SphereCastNonAlloc(ray, SphereRadius, _hits);
        for (const engine::RaycastHit& hit : _hits) {
            Crowd* crowd = hit.GetTransform().GetGameObject().GetComponent<Crowd>();
            if (crowd == nullptr)
                continue;
            // The scan stops at the first customer already selected or no longer idle.
            if (Contains(_crowdsSelected, *crowd) || crowd->State() != CrowdState::Idle)
                return;
            Remove(_crowdsSpawned, *crowd);
            _crowdsSelected.emplace_back(*crowd);
            ServiceLocator::GetService<EffectsManager>().PlaySelectedCrowd(*crowd);
            crowd->SetDestination(BuyTarget);
        }
    }
    if (engine::Input::GetMouseButtonUp(0))
        TryDeselect();
}

void CrowdManager::TryDeselect() {
    DelayedStop();
}

engine::Task CrowdManager::DelayedStop() {
    // The manager's storage stays while the stop waits; a manager destroyed meanwhile is left alone.
    const auto self = KeepAlive(this);
    co_await engine::Delay(StopDelay);
    if (self->IsDestroyed())
        co_return;
    const std::size_t count = _crowdsSelected.size();
    for (std::size_t i = count; i-- > 0;) {
        if (i >= _crowdsSelected.size())
            continue;
        const engine::Ref<Crowd> crowd = _crowdsSelected[i];
        if (Crowd* alive = crowd.Get()) // a customer destroyed meanwhile is only forgotten
            alive->Stop();
        _crowdsSelected.erase(_crowdsSelected.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CrowdManager::OnDrawGizmos() {
    engine::Gizmos::DrawSphere(BuyTarget, 0.5f);
}
