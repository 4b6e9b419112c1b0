// A font asset: a name and the TrueType file it is drawn with (empty: the window's default font).
#pragma once

#include "engine/serialization/Reflection.h"

#include <string>

namespace engine {

struct Font {
    std::string Name;
    std::string Path;

    void Reflect(FieldVisitor& v) { v("Path", Path); }
};

/// Where a text sits in its rectangle (UI) or around its position (world space).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

std::span<const EnumName> EnumNames(TextAnchor);

} // namespace engine
