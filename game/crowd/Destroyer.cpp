#include "game/crowd/Destroyer.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "game/crowd/Crowd.h"

void Destroyer::OnTriggerEnter(engine::Collider& other) {
    // Only a customer whose collider sits on its own object; its state does not matter.
    Crowd* crowd = other.GetComponent<Crowd>();
    if (crowd == nullptr)
        return;
    if (OnCrowdDestroyed.HasSubscribers())
        OnCrowdDestroyed.Raise(*crowd);
    engine::Pool::Despawn(crowd->GetGameObject(), 0);
}
