/*
 * Steps the registered animation components once per late update. Controllers go first, so that a
 * clip started by a transition shows its first pose in the same frame. Add and Remove keep the two
 * lists, and Walk goes through each of them, skipping inactive entries without removing them.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    if (std::none_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.Identity() == &item; }))
        list.emplace_back(item);
}

template <class T>
void RemoveOne(std::vector<Ref<T>>& list, const T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.Identity() == &item; });
}

/// Calls `step` on each live entry, reporting errors against the entry; drops entries that are gone.
template <class T, class F>
void Walk(std::vector<Ref<T>>& list, F&& step) {
    // Indexed, with the size read each time, because a step may add entries and reallocate the
    // list.
    for (std::size_t i = 0; i < list.size(); ++i) {
        T* item = list[i].Get();
        if (item == nullptr || !item->IsActiveAndEnabled())
            continue;
        CallbackScope scope(item);
        try {
            step(*item);
        } catch (const std::exception& e) {
            // Reported and passed over, so that one failing entry does not keep the later ones
            // from stepping.
            World::ReportException(item, e);
        }
    }
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

} // namespace

void AnimationSystem::Add(AnimationPlayer& player) {
    AddOnce(_players, player);
}
void AnimationSystem::Remove(const AnimationPlayer& player) {
    RemoveOne(_players, player);
}
void AnimationSystem::Add(AnimationController& controller) {
    AddOnce(_controllers, controller);
}
void AnimationSystem::Remove(const AnimationController& controller) {
    RemoveOne(_controllers, controller);
}

void AnimationSystem::OnLateUpdate(float deltaTime) {
    Walk(_controllers, [](AnimationController& c) { c.Evaluate(); });
    Walk(_players, [deltaTime](AnimationPlayer& p) { p.Advance(deltaTime); });
}

} // namespace engine
