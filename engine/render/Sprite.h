// A sprite asset: a name and the image file it is drawn from (a PNG under content/; empty: a plain quad).
#pragma once

#include "engine/serialization/Reflection.h"

#include <string>

namespace engine {

struct Sprite {
    std::string Name;
    std::string Path;

    void Reflect(FieldVisitor& v) { v("Path", Path); }
};

} // namespace engine
