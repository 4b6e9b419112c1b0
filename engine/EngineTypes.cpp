// The engine's content types: every module registers its own, and this, above them all, calls each.
#include "engine/animation/AnimationTypes.h"
#include "engine/feedback/FeedbackTypes.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/serialization/Content.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterFeedbackTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    RegisterAnimationTypes();
}

} // namespace engine
