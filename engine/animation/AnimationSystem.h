// Steps animation after the Update callbacks (and after tweens): controllers run their transitions, then
// players advance their layers with the frame's scaled delta time and write the poses.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {

class AnimationPlayer;
class AnimationController;

class AnimationSystem final : public EngineSystem {
public:
    int Order() const override { return 100; }
    void OnLateUpdate(float deltaTime) override;

    void Add(AnimationPlayer& player);
    void Remove(const AnimationPlayer& player);
    void Add(AnimationController& controller);
    void Remove(const AnimationController& controller);
    int PlayerCount() const { return static_cast<int>(_players.size()); }

private:
    std::vector<Ref<AnimationPlayer>> _players;
    std::vector<Ref<AnimationController>> _controllers;
};

} // namespace engine
