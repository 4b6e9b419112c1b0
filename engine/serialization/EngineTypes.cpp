// The engine's content types, registered in one place.
#include "engine/feedback/ColorFlashEffect.h"
#include "engine/feedback/DelayEffect.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FloatingTextEffect.h"
#include "engine/feedback/ScalePunchEffect.h"
#include "engine/feedback/SceneLoadEffect.h"
#include "engine/feedback/SetActiveEffect.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/serialization/AssetTypes.h"
#include "engine/serialization/Content.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

namespace engine {

// Binds each C++ type to the name content uses for it, in one of three registries: ComponentTypes,
// PolymorphicTypes for the FeedbackEffect family, and AssetTypes. The name is a separate string
// literal, so renaming a class leaves its content name alone, while editing the literal changes
// what content must write. Content that names one of these types can be read only after this has
// run.
void RegisterEngineTypes() {
    ComponentTypes::Register<FeedbackPlayer>("FeedbackPlayer");
    // Effects are registered against their base class, so these names belong to FeedbackEffect and
    // not to the component or asset names. They leave out the class's "Effect" ending:
    // SceneLoadEffect is written "SceneLoad".
    PolymorphicTypes<FeedbackEffect>::Register<SceneLoadEffect>("SceneLoad");
    PolymorphicTypes<FeedbackEffect>::Register<FloatingTextEffect>("FloatingText");
    PolymorphicTypes<FeedbackEffect>::Register<ScalePunchEffect>("ScalePunch");
    PolymorphicTypes<FeedbackEffect>::Register<SetActiveEffect>("SetActive");
    PolymorphicTypes<FeedbackEffect>::Register<ColorFlashEffect>("ColorFlash");
    PolymorphicTypes<FeedbackEffect>::Register<DelayEffect>("Delay");
    // The list is an asset, unlike the effects above, and it keeps its full class name.
    AssetTypes::Register<FeedbackEffectList>("FeedbackEffectList");

    // Drawing and cameras.
    AssetTypes::Register<Material>("Material");
    // Sprite is an asset while SpriteRenderer is a component. The registry chosen decides which
    // kind of content entry can name the type.
    AssetTypes::Register<Sprite>("Sprite");
    ComponentTypes::Register<MeshRenderer>("MeshRenderer");
    ComponentTypes::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentTypes::Register<SpriteRenderer>("SpriteRenderer");
    ComponentTypes::Register<TrailRenderer>("TrailRenderer");
    ComponentTypes::Register<Camera>("Camera");
    ComponentTypes::Register<VirtualCamera>("VirtualCamera");
    ComponentTypes::Register<CameraBrain>("CameraBrain");

    // The canvas.
    AssetTypes::Register<Font>("Font");
    ComponentTypes::Register<Canvas>("Canvas");
    // RectTransform is registered by the same call as the other components, with no special case
    // here.
    ComponentTypes::Register<RectTransform>("RectTransform");
    ComponentTypes::Register<Image>("Image");
    ComponentTypes::Register<Text>("Text");
    ComponentTypes::Register<WorldText>("WorldText");
    ComponentTypes::Register<Button>("Button");
    ComponentTypes::Register<CanvasGroup>("CanvasGroup");

    // Physics and navigation.
    ComponentTypes::Register<SphereCollider>("SphereCollider");
    ComponentTypes::Register<BoxCollider>("BoxCollider");
    ComponentTypes::Register<CapsuleCollider>("CapsuleCollider");
    ComponentTypes::Register<NavMeshSurface>("NavMeshSurface");
    ComponentTypes::Register<NavMeshObstacle>("NavMeshObstacle");
    ComponentTypes::Register<NavMeshAgent>("NavMeshAgent");
}

} // namespace engine
