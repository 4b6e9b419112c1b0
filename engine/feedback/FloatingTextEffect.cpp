/*
 * Spawns one text object per play and keeps a Showing record for it, so overlapping plays rise and
 * fade independently. Play places the text at once, Tick ages each record and moves its text, and
 * a record leaves when its time is up or its text is gone. Stop destroys whatever is left.
 */
#include "engine/feedback/FloatingTextEffect.h"

#include "engine/core/GameObject.h"

namespace engine {

// Leaves _shown out on purpose: with shared records, the copy's Stop would destroy texts that the
// original is still showing.
FloatingTextEffect::FloatingTextEffect(const FloatingTextEffect& other)
    : FeedbackEffectOf<FloatingTextEffect>(other), Text(other.Text), Target(other.Target),
      Offset(other.Offset), RiseDistance(other.RiseDistance), Duration(other.Duration),
      TextColor(other.TextColor), FontSize(other.FontSize) {}

void FloatingTextEffect::Play(const FeedbackContext& context) {
    GameObject& object = GameObject::Create("Floating Text");
    WorldText& text = object.AddComponent<WorldText>();
    text.SetText(Text);
    text.SetColor(TextColor);
    text.SetFontSize(FontSize);
    Showing shown{Ref<WorldText>(text), Target, context.Position, 0};
    // Placed before the first Tick, so the text does not appear at the object's default position.
    Place(shown);
    _shown.push_back(shown);
}

void FloatingTextEffect::Place(Showing& shown) const {
    WorldText* text = shown.Text.Get();
    if (text == nullptr)
        return;
    // A Duration of zero or less counts as finished, which also avoids dividing by zero.
    const float t = Duration > 0 ? std::min(shown.Elapsed / Duration, 1.0f) : 1.0f;
    // Without a live follow target the anchor is the play's position, not the last place the
    // target was.
    const Vector3 anchor = shown.Follow ? shown.Follow->Position() : shown.Start;
    // With Duration 2, RiseDistance 1 and Elapsed 0.5, t is 0.25: the text has risen 0.25 and
    // keeps 0.75 of TextColor's alpha.
    text->GetTransform().SetPosition(anchor + Offset + Vector3::Up() * (RiseDistance * t));
    Color c = TextColor;
    c.a *= 1 - t;
    text->SetColor(c);
}

bool FloatingTextEffect::Tick(float deltaTime) {
    for (std::size_t i = 0; i < _shown.size();) {
        Showing& shown = _shown[i];
        shown.Elapsed += deltaTime;
        if (!shown.Text || shown.Elapsed >= Duration) {
            if (WorldText* text = shown.Text.Get())
                Object::Destroy(text->GetGameObject());
            // The next record moves into slot i, so i must not advance here.
            _shown.erase(_shown.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Place(shown);
        ++i;
    }
    return !_shown.empty();
}

void FloatingTextEffect::Stop() {
    for (Showing& shown : _shown)
        if (WorldText* text = shown.Text.Get())
            Object::Destroy(text->GetGameObject());
    _shown.clear();
}

std::vector<WorldText*> FloatingTextEffect::Shown() const {
    std::vector<WorldText*> texts;
    for (const auto& shown : _shown)
        if (WorldText* t = shown.Text.Get())
            texts.push_back(t);
    return texts;
}

} // namespace engine
