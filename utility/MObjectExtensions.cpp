/*
 * Walks the transform hierarchy to destroy direct children or to search all descendants by name.
 */
#include "utility/MObjectExtensions.h"

#include <deque>
#include <memory>
#include <vector>

namespace Tessal {

void MObjectExtensions::DestroyChildren(engine::Transform* parent) {
    engine::GameObject& object = engine::Deref(parent).GetGameObject();
    // Iterating over a copy keeps the loop independent of changes to the child list and holds the
    // children alive meanwhile.
    const std::vector<std::shared_ptr<engine::GameObject>> children = object.Children();
    for (const auto& child : children)
        engine::Object::Destroy(child.get());
}

engine::Transform* MObjectExtensions::FindDeepChild(engine::Transform* aParent, std::string_view aName) {
    std::deque<engine::Transform*> queue{&engine::Deref(aParent)};
    while (!queue.empty()) {
        // Taking from the front while children join the back makes shallower matches win over
        // deeper ones.
        engine::Transform* current = queue.front();
        queue.pop_front();
        if (current->GetGameObject().Name() == aName)
            return current;
        const int count = current->ChildCount();
        for (int i = 0; i < count; ++i)
            queue.push_back(&current->GetChild(i));
    }
    return nullptr;
}

} // namespace Tessal
