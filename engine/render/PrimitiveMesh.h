// The built-in meshes, each centred on its object's origin: a unit box, a sphere of diameter 1, a capsule
// 2 high and 1 wide, a cylinder 2 high and 1 wide, and a 10 x 10 plane facing +y.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

struct EnumName;

enum class PrimitiveMesh : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane };

inline constexpr int PrimitiveMeshCount = 5;

/// "Box", "Sphere", "Capsule", "Cylinder", "Plane".
std::string_view PrimitiveMeshName(PrimitiveMesh mesh);
/// The mesh of that name; false when there is none.
bool TryParsePrimitiveMesh(std::string_view name, PrimitiveMesh& mesh);
/// The names, for content files.
std::span<const EnumName> EnumNames(PrimitiveMesh);

} // namespace engine
