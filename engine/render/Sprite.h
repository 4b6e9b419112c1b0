// A sprite asset: a name and the image file it is drawn from (a PNG under content/; empty: a plain quad).
#pragma once

#include <string>

namespace engine {

struct Sprite {
    std::string Name;
    std::string Path;
};

} // namespace engine
