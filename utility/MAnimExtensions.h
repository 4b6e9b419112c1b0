// Set an animation controller's trigger or boolean parameter and read it back.
#pragma once

#include <string_view>

namespace engine {
class AnimationController;
}

namespace Tessal {

/// An absent (null or destroyed) controller raises engine::NullReferenceException.
struct MAnimExtensions {
    MAnimExtensions() = delete;

    /// Sets the trigger `animation`, then returns the controller's boolean value of it, read right after.
    static bool PlayAnimTrigger(engine::AnimationController* animator, std::string_view animation);
    /// Sets the boolean `animation` to `value`, then returns the controller's value of it, read right after.
    static bool PlayAnimBool(engine::AnimationController* animator, std::string_view animation,
                             bool value = true);
};

} // namespace Tessal
