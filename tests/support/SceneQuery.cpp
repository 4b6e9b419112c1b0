/*
 * Splits a slash-separated path into names and walks the transform tree with them: FindObject
 * matches the first name against the scene's roots and hands the rest to FindBelow, whose nullptr
 * sends it on to the next root of that name.
 */
#include "tests/support/SceneQuery.h"

#include <stdexcept>
#include <string>

namespace engine::testing {

const Transform* FindBelow(const Transform& from, std::string_view path) {
    const Transform* at = &from;
    // An empty path gives `from` itself, so "Canvas" alone finds the root.
    while (at != nullptr && !path.empty()) {
        const std::size_t next = path.find('/');
        at = at->Find(path.substr(0, next));
        path = next == std::string_view::npos ? std::string_view{} : path.substr(next + 1);
    }
    return at;
}

GameObject& FindObject(Engine& engine, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& root : engine.Scenes().ActiveScene().Roots())
        if (root->Name() == rootName)
            if (const Transform* at = FindBelow(root->GetTransform(), rest))
                return at->GetGameObject();
    throw std::logic_error("no object " + std::string(path) + " in the scene");
}

} // namespace engine::testing
