/*
 * Passes DestinationScene to the current engine's scene manager when played.
 */
#include "engine/feedback/SceneLoadEffect.h"

#include "engine/core/Engine.h"

namespace engine {

void SceneLoadEffect::Play(const FeedbackContext&) {
    Engine::Current().Scenes().LoadScene(DestinationScene);
}

} // namespace engine
