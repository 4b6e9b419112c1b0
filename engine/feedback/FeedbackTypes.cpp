/*
 * Fills three registries with name and type pairs: one for the component, one for the
 * FeedbackEffect subclasses and one for the effect-list asset. The strings are separate from the
 * C++ class names, so a class can be renamed here without changing the name it is registered
 * under.
 */
#include "engine/feedback/FeedbackTypes.h"

#include "engine/feedback/ColorFlashEffect.h"
#include "engine/feedback/DelayEffect.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FloatingTextEffect.h"
#include "engine/feedback/GraphicFlashEffect.h"
#include "engine/feedback/ScalePunchEffect.h"
#include "engine/feedback/SceneLoadEffect.h"
#include "engine/feedback/SetActiveEffect.h"
#include "engine/serialization/AssetTypes.h"
#include "engine/serialization/ComponentTypes.h"

namespace engine {

void RegisterFeedbackTypes() {
    ComponentTypes::Register<FeedbackPlayer>("FeedbackPlayer");
    // Effects register under their base class, matching the unique_ptr<FeedbackEffect> elements a
    // player holds, and their names drop the Effect suffix.
    PolymorphicTypes<FeedbackEffect>::Register<SceneLoadEffect>("SceneLoad");
    PolymorphicTypes<FeedbackEffect>::Register<FloatingTextEffect>("FloatingText");
    PolymorphicTypes<FeedbackEffect>::Register<ScalePunchEffect>("ScalePunch");
    PolymorphicTypes<FeedbackEffect>::Register<SetActiveEffect>("SetActive");
    PolymorphicTypes<FeedbackEffect>::Register<ColorFlashEffect>("ColorFlash");
    PolymorphicTypes<FeedbackEffect>::Register<GraphicFlashEffect>("GraphicFlash");
    PolymorphicTypes<FeedbackEffect>::Register<DelayEffect>("Delay");
    AssetTypes::Register<FeedbackEffectList>("FeedbackEffectList");
}

} // namespace engine
