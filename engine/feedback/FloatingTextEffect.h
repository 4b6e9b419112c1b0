// Shows a world-space text that rises and fades out over its duration, at the play's position or following
// a target transform, then goes away.
#pragma once

#include "engine/core/Transform.h"
#include "engine/feedback/FeedbackEffect.h"
#include "engine/math/Color.h"
#include "engine/ui/WorldText.h"

#include <string>
#include <vector>

namespace engine {

class FloatingTextEffect : public FeedbackEffectOf<FloatingTextEffect> {
public:
    /// The text shown; set before each play (rich-text tags apply).
    std::string Text;
    /// When set, the text follows this transform instead of staying at the play's position.
    Ref<Transform> Target;
    Vector3 Offset{0, 1, 0};
    float RiseDistance = 1;
    float Duration = 1;
    Color TextColor = Color::White();
    float FontSize = 10;

    void Reflect(FieldVisitor& v) override {
        v("Text", Text);
        v("Target", Target);
        v("Offset", Offset);
        v("RiseDistance", RiseDistance);
        v("Duration", Duration);
        v("TextColor", TextColor);
        v("FontSize", FontSize);
    }
    void Play(const FeedbackContext& context) override;
    bool Tick(float deltaTime) override;
    void Stop() override;
    /// The texts on show.
    std::vector<WorldText*> Shown() const;

    FloatingTextEffect() = default;
    // A copy starts with no texts of its own.
    FloatingTextEffect(const FloatingTextEffect& other);

private:
    struct Showing {
        Ref<WorldText> Text;
        Ref<Transform> Follow;
        Vector3 Start;
        float Elapsed = 0;
    };
    void Place(Showing& shown) const;
    std::vector<Showing> _shown;
};

} // namespace engine
