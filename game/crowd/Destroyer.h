// The exit of the level: a trigger volume that announces each customer entering it on OnCrowdDestroyed and
// then returns it to the pool (a customer placed in the scene by hand is destroyed instead).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Multicast.h"

class Crowd;

class Destroyer : public engine::Component {
public:
    /// Raised for each customer that enters the volume, before it is despawned, with it still enabled.
    static inline engine::Multicast<Crowd&> OnCrowdDestroyed;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
