/*
 * Follows a path name by name from a matching root and moves on to the next root of that name when
 * a part is missing.
 */
#include "tests/support/SceneQuery.h"

#include <stdexcept>
#include <string>

namespace engine::testing {

GameObject& FindObject(Engine& engine, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : engine.Scenes().ActiveScene().Roots()) {
        if (root->Name() != rootName)
            continue;
        const Transform* at = &root->GetTransform();
        // Without a slash the whole path is the root's name and nothing is left to follow. The
        // npos test is needed because npos + 1 wraps to 0 and would yield the full path again.
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        while (at != nullptr && !rest.empty()) {
            const std::size_t next = rest.find('/');
            at = at->Find(rest.substr(0, next));
            rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        }
        if (at != nullptr)
            return at->GetGameObject();
    }
    throw std::logic_error("no object " + std::string(path) + " in the scene");
}

} // namespace engine::testing
