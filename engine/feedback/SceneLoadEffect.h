// Loads a scene by name through the engine's scene manager (at the end of the frame).
#pragma once

#include "engine/feedback/FeedbackEffect.h"

#include <string>

namespace engine {

class SceneLoadEffect : public FeedbackEffectOf<SceneLoadEffect> {
public:
    /// The scene to load; set before each play.
    std::string DestinationScene;

    void Reflect(FieldVisitor& v) override { v("DestinationScene", DestinationScene); }
    void Play(const FeedbackContext& context) override;
};

} // namespace engine
