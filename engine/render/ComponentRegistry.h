// A list of weak handles to components of one kind, in registration order, for the systems that walk them.
#pragma once

#include "engine/core/Object.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class ComponentRegistry {
public:
    void Add(T& component) {
        if (!Contains(component))
            _items.emplace_back(component);
    }
    void Remove(const T& component) {
        auto it = std::find_if(_items.begin(), _items.end(),
                               [&](const Ref<T>& r) { return r.Identity() == &component; });
        if (it != _items.end())
            _items.erase(it);
    }
    bool Contains(const T& component) const {
        return std::any_of(_items.begin(), _items.end(),
                           [&](const Ref<T>& r) { return r.Identity() == &component; });
    }
    /// Calls `visit(T&)` on every entry that is still alive and active-and-enabled, in registration order.
    /// The registry may change during the walk (entries added or removed are seen or skipped, never freed).
    template <class F>
    void ForEach(F&& visit) const {
        for (std::size_t i = 0; i < _items.size(); ++i) {
            const Ref<T> ref = _items[i];
            if (T* item = ref.Get(); item != nullptr && item->IsActiveAndEnabled())
                visit(*item);
        }
    }
    /// Drops handles whose component is gone.
    void Compact() {
        std::erase_if(_items, [](const Ref<T>& r) { return !r; });
    }
    std::size_t Size() const { return _items.size(); }

private:
    std::vector<Ref<T>> _items;
};

} // namespace engine
