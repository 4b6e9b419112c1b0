#include "game/crowd/CrowdSpawnerManager.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "game/crowd/CrowdManager.h"
#include "game/crowd/CrowdSpawner.h"
#include "game/startup/GameEnvironment.h"

#include <algorithm>

namespace {

/// The pause between waves: GameData::SpawnDelay, but never below the floor. A value restored from a save
/// that no play stores (lower, unreadable, or beyond the ceiling up to infinity) is played at the floor.
float Pause() {
    const float delay = GameEnvironment::Data.SpawnDelay;
    return delay >= SPAWN_DELAY_FLOOR && delay <= SPAWN_DELAY_CEILING ? delay : SPAWN_DELAY_FLOOR;
}

} // namespace

void CrowdSpawnerManager::Awake() {
    _crowdSpawners.clear();
    for (CrowdSpawner* spawner : GetGameObject().GetComponentsInChildren<CrowdSpawner>())
        _crowdSpawners.emplace_back(spawner);
    _cancellationToken = GetCancellationTokenOnDestroy();
}

void CrowdSpawnerManager::Start() {
    Spawn();
}

engine::Task CrowdSpawnerManager::Spawn() {
    const engine::CancellationToken token = _cancellationToken;
    // The pass's list of free spawners, made anew each pass in the same storage.
    std::vector<engine::Ref<CrowdSpawner>> availableSpawners;
    availableSpawners.reserve(_crowdSpawners.size());
    while (true) {
        availableSpawners.clear();
        for (const auto& spawner : _crowdSpawners)
            if (const CrowdSpawner* s = spawner.Get(); s != nullptr && s->Available())
                availableSpawners.push_back(spawner);
        const bool room =
            static_cast<long long>(CrowdManager::_crowdsSpawned.size()) < CrowdManager::CrowdLimit;
        if (!availableSpawners.empty() && room) {
            const int count = static_cast<int>(availableSpawners.size());
            const int numToSpawn = std::min(GameEnvironment::Data.SpawnCarsAmount, count);
            engine::Random::Shuffle(availableSpawners);
            for (int i = 0; i < numToSpawn; ++i) {
                const engine::Ref<CrowdSpawner>& spawner = availableSpawners[static_cast<std::size_t>(i)];
                if (i < GameEnvironment::Data.SpawnCarsAmount) {
                    spawner->Do();
                    co_await engine::Delay(engine::Random::Range(0.4f, 0.8f), token);
                } else {
                    // Only when the record was replaced by one with fewer cars during the wave.
                    co_await engine::Delay(Pause(), token);
                    spawner->Do();
                }
            }
            co_await engine::Delay(Pause(), token);
        }
        co_await engine::NextFrame(token);
    }
}
