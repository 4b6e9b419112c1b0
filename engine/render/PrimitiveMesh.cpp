/*
 * Converts built-in mesh values to names and back through one table indexed by enum value, and
 * lists name and value pairs for serialization.
 */
#include "engine/render/PrimitiveMesh.h"

#include "engine/serialization/Reflection.h"

#include <array>

namespace engine {
namespace {
// The order must match the enum and the pairs in EnumNames, since the index is cast to and from
// PrimitiveMesh.
constexpr std::array<std::string_view, PrimitiveMeshCount> kNames{"Box", "Sphere", "Capsule", "Cylinder",
                                                                  "Plane"};
}

std::string_view PrimitiveMeshName(PrimitiveMesh mesh) {
    const auto index = static_cast<std::size_t>(mesh);
    // A value past the table, such as 7, falls back to "Box".
    return index < kNames.size() ? kNames[index] : std::string_view("Box");
}

bool TryParsePrimitiveMesh(std::string_view name, PrimitiveMesh& mesh) {
    // The match is exact and case-sensitive; without one, mesh keeps its old value.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            mesh = static_cast<PrimitiveMesh>(i);
            return true;
        }
    return false;
}

std::span<const EnumName> EnumNames(PrimitiveMesh) {
    // Static because the returned span only points at the array.
    static const EnumName names[] = {
        {"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Plane", 4}};
    return names;
}

} // namespace engine
