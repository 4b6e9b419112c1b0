// Steps animation after the Update callbacks (and after tweens): controllers run their transitions, then
// players advance their layers with the frame's scaled delta time and write the poses.
//
// The layers of the enabled players are kept here, one track per layer in a list in the players' joining
// order, each with the transforms its clip writes in one list for all tracks: the frame goes through both in
// order and touches nothing else but the playing states and the transforms. The components keep their
// interface (an `AnimationPlayer` tells its tracks what they play). The transforms are held by address and
// checked again through their handles whenever an object has been destroyed since the last frame.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class AnimationPlayer;
class AnimationController;
class AnimationState;
class Transform;

class AnimationSystem final : public EngineSystem {
public:
    AnimationSystem() = default;
    ~AnimationSystem() override;

    int Order() const override { return 100; }
    void OnLateUpdate(float deltaTime) override;

    void Add(AnimationPlayer& player);
    void Remove(const AnimationPlayer& player);
    void Add(AnimationController& controller);
    void Remove(const AnimationController& controller);
    int PlayerCount() const { return _liveCount; }

private:
    friend class AnimationPlayer;
    /// A transform a curve writes (null: none, or gone), and the keys the curve was last between.
    struct Target {
        Transform* Node = nullptr;
        std::size_t Segment = 0;
    };
    /// One layer of an enabled player: the state it plays (null: none) and its targets, one per curve, at
    /// First in the targets (room for Capacity).
    struct Track {
        AnimationPlayer* Player = nullptr; // null where a player left
        AnimationState* State = nullptr;
        std::uint32_t First = 0, Count = 0, Capacity = 0;
        bool Held = false; // its player is destroyed
    };

    /// What layer `layer` of a player here plays now; copies the state's targets.
    void SetState(const AnimationPlayer& player, int layer, AnimationState* state);
    /// The player's layers changed in number.
    void Relayer(AnimationPlayer& player);
    void Compact();
    /// Reads every track's targets again through their handles.
    void Recheck();
    void Sample(const Track& track);

    std::vector<Track> _tracks;
    std::vector<Target> _targets;
    std::vector<Target> _scratch; // room for compacting the targets
    std::size_t _deadTargets = 0;
    int _liveCount = 0;
    bool _tracksLeft = false;
    std::uint64_t _checkedAt = ~std::uint64_t{0}; // the world's destroy count when the targets were read
    std::vector<Ref<AnimationController>> _controllers;
};

} // namespace engine
