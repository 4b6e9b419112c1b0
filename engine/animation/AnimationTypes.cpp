/*
 * Registers the clip as an asset type and the player as a component type, each under its name
 * string.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/serialization/AssetTypes.h"
#include "engine/serialization/ComponentTypes.h"

namespace engine {

void RegisterAnimationTypes() {
    AssetTypes::Register<AnimationClip>("AnimationClip");
    ComponentTypes::Register<AnimationPlayer>("AnimationPlayer");
}

} // namespace engine
