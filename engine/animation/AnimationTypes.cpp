#include "engine/animation/AnimationTypes.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/serialization/AssetTypes.h"
#include "engine/serialization/ComponentTypes.h"

namespace engine {

void RegisterAnimationTypes() {
    AssetTypes::Register<AnimationClip>("AnimationClip");
    ComponentTypes::Register<AnimationPlayer>("AnimationPlayer");
    // Each layer holds its own states: a few dozen is already more than any figure needs.
    ComponentTypes::AddCheck<AnimationPlayer>("Layers", [](const AnimationPlayer& player) -> std::string {
        constexpr int MaxLayers = 32;
        return player.LayerCount() <= MaxLayers ? "" : "a player has at most 32 layers";
    });
}

} // namespace engine
