/*
 * Pairs each TextAnchor name with its number; the numbers must follow the enum's declaration
 * order, since the enumerators have no explicit values.
 */
#include "engine/ui/Font.h"

namespace engine {

std::span<const EnumName> EnumNames(TextAnchor) {
    static const EnumName names[] = {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                                     {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                     {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
    return names;
}

} // namespace engine
