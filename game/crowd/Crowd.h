// One customer: a pooled scene object that walks the navigation mesh through its own agent, picks its walk
// or idle clip and its avoidance priority from its speed every frame, can be highlighted and can carry one
// bought item. It decides nothing itself: the crowd manager and the shop move it and change its state.
// Every enable starts a new life with the reset of OnEnable.
#pragma once

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/Component.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serialization/AssetRef.h"
#include "game/crowd/CrowdState.h"
#include "game/crowd/Path.h"

#include <cstdint>
#include <vector>

class Crowd : public engine::Component {
public:
    /// The customer's phase: Idle before the first enable and after every enable.
    CrowdState State() const { return _state; }
    /// Sets the phase; the only way for others to change it.
    void SetState(CrowdState newState) { _state = newState; }
    /// Counts the enables: one number per life, so that a late caller can tell a later life apart.
    std::uint32_t Life() const { return _life; }

    /// Heads for `position` at Speed and Acceleration with the stop flag cleared, highlighted.
    void SetDestination(engine::Vector3 position);
    /// Heads for `position` at a random speed from 3.5 to 5 with acceleration 10; the stop flag and the look
    /// stay as they are.
    void MoveTo(engine::Vector3 position);
    /// Brakes (speed 10, acceleration 20) and stays where it halts, with the default look.
    void Stop();
    /// Walks the path's waypoints in order at Speed and Acceleration with the stop flag cleared,
    /// highlighted. The first waypoint is set within the call; the walk ends with the customer's life.
    void DoPath(const Path& path);
    /// Carries `o`: parented to the customer at PickPoint, scaled 1.2, arms stretched, action clip playing.
    void PickItem(engine::GameObject& o);

    /// The editor fields, in the editor's order.
    template <class Visitor>
    void Reflect(Visitor& v) {
        v("Default", Default);
        v("Selected", Selected);
        v("SkinnedMeshRenderers", SkinnedMeshRenderers);
        v("Arms", Arms);
        v("WalkingAnimation", WalkingAnimation);
        v("IdleAnimation", IdleAnimation);
        v("ActionAnimation", ActionAnimation);
        v("AnimationPlayer", AnimationPlayer);
        v("PickPoint", PickPoint);
        v("Acceleration", Acceleration);
        v("Speed", Speed);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine DoPathRoutine(Path path);
    void SetLook(const engine::AssetRef<engine::Material>& material);

    // What every frame's Update reads, side by side (a thousand customers are a thousand walks through
    // memory).
    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    engine::AnimationLayer _baseLayer;
    engine::AssetRef<const engine::AnimationClip> WalkingAnimation;
    engine::AssetRef<const engine::AnimationClip> IdleAnimation;

    // Materials
    engine::AssetRef<engine::Material> Default;
    /// On while the customer heads for the buy point or walks a shop path.
    engine::AssetRef<engine::Material> Selected;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> SkinnedMeshRenderers;
    /// Stretched while an item is carried.
    std::vector<engine::Ref<engine::Transform>> Arms;
    // Movement (and the walk and idle clips above)
    engine::AssetRef<const engine::AnimationClip> ActionAnimation;
    /// Its object is the model, scaled in at every enable.
    engine::Ref<engine::AnimationPlayer> AnimationPlayer;
    engine::Ref<engine::Transform> PickPoint;
    /// Units per second squared and per second, towards the buy point and along a path.
    float Acceleration = 100;
    float Speed = 6;

    engine::AnimationLayer _actionLayer;
    CrowdState _state = CrowdState::Idle;
    std::uint32_t _life = 0;
    engine::Ref<engine::GameObject> _currentObject;
};
