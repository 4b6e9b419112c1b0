#include "game/crowd/CrowdSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "game/crowd/Crowd.h"
#include "game/crowd/CrowdManager.h"
#include "game/startup/GameEnvironment.h"

#include <algorithm>

namespace {

constexpr float DriveInSeconds = 1.5f;
constexpr float DropDelay = 0.5f;
constexpr float LeaveDelay = 2.0f;

} // namespace

void CrowdSpawner::Awake() {
    _cancellationToken = GetCancellationTokenOnDestroy();
    _available = true;
    // Must be read before the first visit moves the model, because Exit drives back to this point.
    _startingPosition = Model->Position();
}

void CrowdSpawner::Do() {
    _available = false;
    // Hides the body shown by the previous visit, so that two never overlap.
    for (const auto& car : CarModels)
        car->SetActive(false);
    if (CarModels.empty()) {
        // Nothing to drive: no visit, and the spot stays free.
        engine::Log::Error(Name() + ": the spawner has no car bodies in CarModels; no customers drop");
        _available = true;
        return;
    }
    const int k = engine::Random::Range(0, static_cast<int>(CarModels.size()));
    CarModels[static_cast<std::size_t>(k)]->SetActive(true);
    StartCoroutine(DisableTrailAfterTime());
    engine::Transform& model = *Model;
    model.SetLocalEulerAngles({0, 180, 0});
    // The callback holds the spawner weakly: a drive-in that outlives it starts no drop.
    engine::Tweens::Move(model, TargetPosition->Position(), DriveInSeconds)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([self = engine::Ref<CrowdSpawner>(this)] {
            if (CrowdSpawner* spawner = self.Get())
                spawner->Spawn();
        });
}

engine::Routine CrowdSpawner::DisableTrailAfterTime() {
    co_yield engine::WaitForSeconds{TimeToDisableTrail};
    Trail->SetActive(false);
}

engine::Task CrowdSpawner::Spawn() {
    const engine::CancellationToken token = _cancellationToken;
    co_await engine::Delay(DropDelay, token);
    // 1 to SpawnPeopleAmount, but never more than the waiting list takes: an edited save's thousands would
    // stall the game. Drawn as 1 + [0, most), the same draw as 1 to most inclusive.
    const int most = std::min(GameEnvironment::Data.SpawnPeopleAmount, std::max(CrowdManager::CrowdLimit, 1));
    const int count = 1 + engine::Random::Range(0, most);
    for (int i = 0; i < count; ++i) {
        if (token.IsCancelled())
            break;
        Crowd& crowd =
            engine::Pool::Spawn(CrowdTemplate, SpawnPosition->Position(), engine::Quaternion::Identity());
        if (OnCrowdSpawned.HasSubscribers())
            OnCrowdSpawned.Raise(crowd);
    }
    co_await engine::Delay(LeaveDelay, token);
    Exit();
}

void CrowdSpawner::Exit() {
    engine::Transform& model = *Model;
    // The sequence ends with the spawner, whose callbacks it runs.
    engine::Sequence sequence = engine::Tweens::Sequence().SetLink(*this);
    // The jump lands where it began and lasts 0.7 s, the moment at which the drive-out is
    // inserted; the turn back from 180 degrees ends at 0.6 s, so the car already faces its way
    // out.
    sequence.Insert(0, engine::Tweens::Jump(model, model.Position(), 2, 1, 0.7f).OnStart([this] {
        JumpFeedback->Play();
    }));
    sequence.Insert(
        0, engine::Tweens::LocalRotate(model, engine::Quaternion::Identity(), 0.6f).OnComplete([this] {
            SquashFeedback->Play();
        }));
    sequence.Insert(
        0.7f,
        engine::Tweens::Move(model, _startingPosition, 1.0f).SetEase(engine::Ease::InBack).OnStart([this] {
            Trail->SetActive(true);
        }));
    sequence.OnComplete([this] { _available = true; });
}
