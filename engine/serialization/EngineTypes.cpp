// The engine's content types, registered in one place.
#include "engine/feedback/ColorFlashEffect.h"
#include "engine/feedback/DelayEffect.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FloatingTextEffect.h"
#include "engine/feedback/ScalePunchEffect.h"
#include "engine/feedback/SceneLoadEffect.h"
#include "engine/feedback/SetActiveEffect.h"
#include "engine/serialization/AssetTypes.h"
#include "engine/serialization/Content.h"

namespace engine {

void RegisterEngineTypes() {
    ComponentTypes::Register<FeedbackPlayer>("FeedbackPlayer");
    PolymorphicTypes<FeedbackEffect>::Register<SceneLoadEffect>("SceneLoad");
    PolymorphicTypes<FeedbackEffect>::Register<FloatingTextEffect>("FloatingText");
    PolymorphicTypes<FeedbackEffect>::Register<ScalePunchEffect>("ScalePunch");
    PolymorphicTypes<FeedbackEffect>::Register<SetActiveEffect>("SetActive");
    PolymorphicTypes<FeedbackEffect>::Register<ColorFlashEffect>("ColorFlash");
    PolymorphicTypes<FeedbackEffect>::Register<DelayEffect>("Delay");
    AssetTypes::Register<FeedbackEffectList>("FeedbackEffectList");
}

} // namespace engine
