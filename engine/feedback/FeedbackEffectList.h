// An asset holding a list of effects that feedback players copy.
#pragma once

#include "engine/feedback/FeedbackEffect.h"
#include "engine/serialization/Polymorphic.h"

#include <memory>
#include <vector>

namespace engine {

struct FeedbackEffectList {
    std::vector<std::unique_ptr<FeedbackEffect>> Effects;
    void Reflect(FieldVisitor& v) { v("Effects", Effects); }
};

} // namespace engine
