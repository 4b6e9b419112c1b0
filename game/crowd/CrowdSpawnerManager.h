// Sends the cars: an endless loop over the spawners under this object. While a spawner is free and fewer
// customers wait than CrowdManager::CrowdLimit (tested once per pass), it starts up to
// GameData::SpawnCarsAmount of the free spawners in random order, 0.4 to 0.8 s apart, then pauses
// GameData::SpawnDelay (never less than SPAWN_DELAY_FLOOR); every pass ends with a one-frame wait. The loop
// ends silently when this object is destroyed.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"

#include <vector>

class CrowdSpawner;

class CrowdSpawnerManager : public engine::Component {
public:
    /// Starts the wave loop; it returns at the loop's first wait. Called once, before the first frame.
    engine::Task Spawn();

protected:
    void Awake() override;
    void Start() override;

private:
    /// The spawners on this object and its active descendants when it was created, in hierarchy order.
    std::vector<engine::Ref<CrowdSpawner>> _crowdSpawners;
    engine::CancellationToken _cancellationToken;
};
