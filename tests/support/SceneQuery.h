// Looks objects up in the active scene by their path of names, as the tests name them.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <string_view>

namespace engine::testing {

/// The object at a slash-separated path of names from a root of the active scene ("Canvas/Money/Label"),
/// under the first root of that name that holds the whole path; std::logic_error naming the path when
/// there is none.
GameObject& FindObject(Engine& engine, std::string_view path);
/// The transform at a slash-separated path of names below `from` ("Lane/Car"), or nullptr.
const Transform* FindBelow(const Transform& from, std::string_view path);

} // namespace engine::testing
