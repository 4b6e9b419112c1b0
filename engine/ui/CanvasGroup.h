// Fades a whole UI subtree: every graphic below is drawn with its alpha times the group's.
#pragma once

#include "engine/core/Component.h"
#include "engine/serialization/Reflection.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    /// Clamped to [0, 1].
    void SetAlpha(float alpha);

    void Reflect(FieldVisitor& v) { v("Alpha", _alpha); }

private:
    float _alpha = 1;
};

} // namespace engine
